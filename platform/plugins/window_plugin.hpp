#pragma once
#include "platform/core/plugin.hpp"

namespace verdalin::platform {

/// What a page may ask about the desktop and its windows; it changes nothing.
/// `available_monitors` → [{name, position: {x, y}, size: {width, height}, scaleFactor}];
/// the window queries answer about the window named by `label`, the caller's by default:
/// `inner_size`, `outer_size` → {width, height}; `inner_position`, `outer_position` → {x, y};
/// `scale_factor`, `title`, `is_maximized`, `is_fullscreen`, `is_focused`, `is_visible`,
/// `is_decorated`, `is_resizable`, `is_minimized` → the value.
class WindowPlugin final : public Plugin {
 public:
  std::string_view name() const override { return "window"; }
  void handle(const PluginCall& call, Responder respond) override;
};

}  // namespace verdalin::platform
