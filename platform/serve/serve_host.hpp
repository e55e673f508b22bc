#pragma once
#include <cstdint>

#include "platform/core/app.hpp"

namespace verdalin::platform {

struct ServeOptions {
  /// 0 takes any free port.
  std::uint16_t port = 0;
  /// Lets tests drive what needs a person (dialog answers).
  bool testHooks = false;
};

/// Runs the application without a window: the front end and the call channel over
/// HTTP on 127.0.0.1, guarded by a per-run token and Host and Origin checks. Prints
/// "serving http://127.0.0.1:PORT/?token=TOKEN" once listening; returns the exit code.
int runServeMode(App& app, const ServeOptions& options);

}  // namespace verdalin::platform
