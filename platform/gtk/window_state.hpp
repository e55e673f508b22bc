#pragma once
#include <map>
#include <string>
#include <string_view>

namespace verdalin::platform::gtk {

/// How a window was left: its size and position while neither maximised nor full
/// screen (logical pixels), and whether it was maximised or full screen.
struct WindowState {
  int x = 0, y = 0, width = 0, height = 0;
  bool maximized = false, fullscreen = false;
};

using WindowStates = std::map<std::string, WindowState, std::less<>>;

/// Reads the state file's text; entries that are not whole are left out.
WindowStates parseWindowStates(std::string_view text);
std::string serializeWindowStates(const WindowStates& states);

}  // namespace verdalin::platform::gtk
