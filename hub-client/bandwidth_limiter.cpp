#include "bandwidth_limiter.hpp"

#include <limits>
#include <thread>

namespace verdalin::hub_client {

void BandwidthLimiter::pace_chunk(std::uint64_t bytes) {
  auto limit = this->limit();
  if (bytes == 0 || limit == 0) return;
  std::chrono::steady_clock::time_point slotEnd;
  {
    std::lock_guard lock(mutex_);
    auto now = std::chrono::steady_clock::now();
    auto start = nextFree_ && *nextFree_ > now ? *nextFree_ : now;
    auto length = std::chrono::duration<double>(static_cast<double>(bytes) / static_cast<double>(limit));
    slotEnd = start + std::chrono::duration_cast<std::chrono::nanoseconds>(length);
    nextFree_ = slotEnd;
  }
  std::this_thread::sleep_until(slotEnd);
}

BandwidthLimiter& mediaBandwidth() {
  static BandwidthLimiter limiter;
  return limiter;
}

std::uint64_t limit_from_kib(std::optional<std::uint64_t> limitKib) {
  constexpr std::uint64_t kUnlimitedFrom = std::uint64_t{1} << 54;
  if (!limitKib) return 0;
  if (*limitKib >= kUnlimitedFrom) return std::numeric_limits<std::uint64_t>::max();
  return *limitKib * 1024;
}

void store_bandwidth_limit(std::optional<std::uint64_t> limitKib) {
  mediaBandwidth().store_limit(limit_from_kib(limitKib));
}

}  // namespace verdalin::hub_client
