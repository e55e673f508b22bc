#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/json.hpp"

namespace verdalin::maps {

/// Progress of one running map download.
struct MapDownload {
  std::string id;
  std::uint64_t done = 0;
  std::uint64_t total = 0;
};

void to_json(platform::Json& json, const MapDownload& download);

/// The running map downloads, each with a flag its download loop watches.
struct MapDownloads {
  struct Running {
    MapDownload progress;
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
  };
  std::mutex lock;
  std::map<std::string, Running> running;
};

std::vector<MapDownload> list_map_downloads(MapDownloads& downloads);

/// Asks a running download to stop; an id that is not running is left alone.
void cancel_map_download(MapDownloads& downloads, const std::string& id);

}  // namespace verdalin::maps
