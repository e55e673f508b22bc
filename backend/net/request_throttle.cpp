#include "request_throttle.hpp"

namespace verdalin::net {

RequestThrottle::Clock::duration throttle_wait(RequestThrottle& throttle, RequestThrottle::Clock::time_point now) {
  std::lock_guard lock(throttle.mutex_);  // held for these few steps only, never across a wait
  auto base = throttle.next_ && *throttle.next_ > now ? *throttle.next_ : now;
  throttle.next_ = base + throttle.interval_;
  return base - now;
}

}  // namespace verdalin::net
