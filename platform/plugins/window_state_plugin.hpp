#pragma once
#include "platform/core/plugin.hpp"

namespace verdalin::platform {

/// The file name of the remembered window states in the application data folder.
inline constexpr std::string_view kWindowStateFile = ".window-state.json";

/// Size, position, maximised and full screen of the tracked windows, kept across runs
/// by the window host. `filename` → the file's name; `save_window_state` writes the
/// states now; `restore_state` {label} puts that window back as remembered.
class WindowStatePlugin final : public Plugin {
 public:
  std::string_view name() const override { return "window-state"; }
  void handle(const PluginCall& call, Responder respond) override;
};

}  // namespace verdalin::platform
