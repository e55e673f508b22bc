#pragma once
#include "platform/core/plugin.hpp"

namespace verdalin::platform {

/// One log for both halves: opens the log file at set-up and takes the page's records.
class LogPlugin final : public Plugin {
 public:
  std::string_view name() const override { return "log"; }
  void setup(App& app) override;
  void handle(const PluginCall& call, Responder respond) override;
};

/// The target of a page record: "webview::<location>", or "webview" without one.
std::string pageLogTarget(const Json& location);

}  // namespace verdalin::platform
