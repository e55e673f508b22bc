#pragma once
#include <chrono>
#include <mutex>
#include <optional>

namespace verdalin::net {

/// Spaces the starts of requests to one outside service: callers that come together
/// start one interval apart, in the order they asked; after a quiet spell one goes at once.
class RequestThrottle {
 public:
  using Clock = std::chrono::steady_clock;

  explicit RequestThrottle(std::chrono::nanoseconds interval) : interval_(interval) {}
  RequestThrottle(const RequestThrottle&) = delete;
  RequestThrottle& operator=(const RequestThrottle&) = delete;

  friend Clock::duration throttle_wait(RequestThrottle& throttle, Clock::time_point now);

 private:
  std::mutex mutex_;
  std::optional<Clock::time_point> next_;
  const std::chrono::nanoseconds interval_;
};

/// Reserves the next slot and answers how long the caller must wait for it (zero: go
/// now). The slot stays taken even when the request later fails.
RequestThrottle::Clock::duration throttle_wait(RequestThrottle& throttle, RequestThrottle::Clock::time_point now);

}  // namespace verdalin::net
