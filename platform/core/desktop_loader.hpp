#pragma once
#include <expected>
#include <string>

#include "app.hpp"

namespace verdalin::platform {

/// Runs the desktop window shell, which lives in its own module beside the program
/// so that serve mode starts without loading the GTK and WebKit libraries. Gives the
/// exit code, or why the module could not be loaded.
std::expected<int, std::string> runDesktopShell(App& app);

/// The file name of the desktop module, looked for in the program's own folder.
inline constexpr const char* kDesktopModule = "libverdalin_desktop.so";

/// The entry point the desktop module exports.
using DesktopEntry = int (*)(App*);
inline constexpr const char* kDesktopEntry = "verdalin_run_desktop";

}  // namespace verdalin::platform
