#pragma once
#include <memory>
#include <mutex>

namespace verdalin::online_tiles {
struct TileSource;
}

namespace verdalin::maps {

/// The online tile source of the process: none until the first tile request makes it.
struct OnlineState {
  std::mutex lock;
  std::shared_ptr<online_tiles::TileSource> source;
};

}  // namespace verdalin::maps
