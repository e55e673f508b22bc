#pragma once
#include <chrono>
#include <functional>

namespace verdalin::platform::gtk {

/// Runs `work` on the thread of the default main context, after what is already
/// queued there; safe from any thread. Work queued in one order runs in that order.
void postToMainThread(std::function<void()> work);

/// Runs `work` on that thread once `delay` has passed.
void postToMainThreadAfter(std::chrono::milliseconds delay, std::function<void()> work);

}  // namespace verdalin::platform::gtk
