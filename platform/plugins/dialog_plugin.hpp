#pragma once
#include "platform/core/plugin.hpp"

namespace verdalin::platform {

/// Native pickers and message boxes, drawn by the window host.
///  - `open` {options: {title?, defaultPath?, directory?, multiple?, filters?: [{name, extensions}]}}
///    → null when cancelled, a path, or (multiple) a list of paths;
///  - `save` {options: {title?, defaultPath?, filters?}} → null or a path;
///  - `message` {message, title?, kind?: "info"|"warning"|"error", buttons?: "Ok"|"OkCancel"}
///    → true when the person chose OK.
/// Its page script puts native boxes in place of `window.alert` and `window.confirm`;
/// `confirm` then answers with a promise of that boolean.
class DialogPlugin final : public Plugin {
 public:
  std::string_view name() const override { return "dialog"; }
  std::string_view pageScript() const override;
  void handle(const PluginCall& call, Responder respond) override;
};

}  // namespace verdalin::platform
