#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>

namespace verdalin::hub_client {

/// The one pace of all media transfers of the process, uploads and downloads together:
/// every chunk takes the next slot on a shared timeline, so their combined rate stays
/// at or below the limit. The limit may change while transfers run; they read it again
/// for every chunk.
class BandwidthLimiter {
 public:
  /// Bytes per second; 0 lifts the limit.
  void store_limit(std::uint64_t bytesPerSecond) { bytesPerSecond_.store(bytesPerSecond, std::memory_order_relaxed); }
  std::uint64_t limit() const { return bytesPerSecond_.load(std::memory_order_relaxed); }

  /// Waits until the slot of a chunk of `bytes` has passed. The lock is held only to
  /// reserve the slot, never while waiting.
  void pace_chunk(std::uint64_t bytes);

 private:
  std::atomic<std::uint64_t> bytesPerSecond_{0};
  std::mutex mutex_;
  std::optional<std::chrono::steady_clock::time_point> nextFree_;
};

/// The limiter every media transfer of the process shares.
BandwidthLimiter& mediaBandwidth();

/// A command's `limitKib` as bytes per second: absent or 0 is no limit, and values whose
/// product would not fit are the largest limit.
std::uint64_t limit_from_kib(std::optional<std::uint64_t> limitKib);

/// Sets the process-wide limit from a media command's argument.
void store_bandwidth_limit(std::optional<std::uint64_t> limitKib);

}  // namespace verdalin::hub_client
