#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace verdalin::maps {

/// What the online tile source told us last: its tile-set version and when we read it.
struct OnlineState {
  std::mutex lock;
  std::optional<std::string> version;
  std::optional<std::int64_t> readAt;
};

}  // namespace verdalin::maps
