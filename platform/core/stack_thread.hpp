#pragma once
#include <cstddef>
#include <expected>
#include <functional>
#include <string>

namespace verdalin::platform {

/// Runs `work` on a new thread with the given stack size and waits for it.
/// Fails when the thread cannot be started.
std::expected<void, std::string> runOnThreadWithStack(std::size_t stackBytes, std::function<void()> work);

}  // namespace verdalin::platform
