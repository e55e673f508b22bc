#pragma once
#include "platform/core/plugin.hpp"

namespace verdalin::platform {

/// Where the user's and the application's folders are: `resolve_directory` with
/// `directory` one of "home", "document", "appData", "appLocalData", "appConfig",
/// "appCache", "appLog" or "temp".
class PathPlugin final : public Plugin {
 public:
  std::string_view name() const override { return "path"; }
  void handle(const PluginCall& call, Responder respond) override;
};

}  // namespace verdalin::platform
