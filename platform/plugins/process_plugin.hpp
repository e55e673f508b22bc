#pragma once
#include "platform/core/plugin.hpp"

namespace verdalin::platform {

/// Exit and restart, asked for by the page.
class ProcessPlugin final : public Plugin {
 public:
  std::string_view name() const override { return "process"; }
  void handle(const PluginCall& call, Responder respond) override;
};

}  // namespace verdalin::platform
