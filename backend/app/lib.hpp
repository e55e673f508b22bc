#pragma once
#include <expected>
#include <memory>
#include <string>

#include "platform/core/app.hpp"

namespace verdalin::app {

struct RunOptions {
  /// Serve the front end over loopback HTTP instead of opening a window.
  bool serve = false;
  std::uint16_t port = 0;
  bool testHooks = false;
};

/// The application as the shell runs it: shared states, plugins, handlers and the
/// compiled-in configuration (built on its own thread with an 8 MiB stack).
std::unique_ptr<platform::App> build_app();

/// The program: `build_app`, then the shell's event loop until the application exits.
int run_app(const RunOptions& options);

/// The set-up hook, run once when the event loop is ready.
std::expected<void, std::string> setup_app(platform::App& app);

}  // namespace verdalin::app
