#pragma once
#include <expected>
#include <string>

#include "platform/core/app.hpp"

namespace verdalin::app {

struct RunOptions {
  /// Serve the front end over loopback HTTP instead of opening a window.
  bool serve = false;
  std::uint16_t port = 0;
  bool testHooks = false;
};

/// The program: states, plugins, handlers, the configuration, then the shell's event loop.
int run_app(const RunOptions& options);

/// The set-up hook, run once when the event loop is ready.
std::expected<void, std::string> setup_app(platform::App& app);

}  // namespace verdalin::app
