#pragma once
#include <filesystem>
#include <string>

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
/// Where a chooser starts: a proposed name or other relative path lies in the person's
/// documents folder, not in whatever folder the program was started from.
std::string chooserStartPath(const std::string& defaultPath, const std::filesystem::path& documents);

class DialogPlugin final : public Plugin {
 public:
  std::string_view name() const override { return "dialog"; }
  std::string_view pageScript() const override;
  void handle(const PluginCall& call, Responder respond) override;
};

}  // namespace verdalin::platform
