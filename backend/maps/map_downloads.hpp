#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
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

/// The running map downloads. Each entry carries the flag its own download watches,
/// which also tells that download's entry apart from a later one of the same id.
struct MapDownloads {
  using Flag = std::shared_ptr<std::atomic<bool>>;
  struct Running {
    MapDownload progress;
    Flag cancelled = std::make_shared<std::atomic<bool>>(false);
  };
  std::mutex lock;
  std::map<std::string, Running> running;
};

std::vector<MapDownload> list_map_downloads(MapDownloads& downloads);

/// Stops a running download at once: its entry goes and its flag is raised. An id
/// that is not running is left alone.
void cancel_map_download(MapDownloads& downloads, const std::string& id);

/// Adds an entry for the id unless one is there; its flag, or nothing when the id runs.
std::optional<MapDownloads::Flag> begin_map_download(MapDownloads& downloads, const std::string& id);

/// Stores the progress in the entry of this download, if it is still there.
void set_download_progress(MapDownloads& downloads, const std::string& id, const MapDownloads::Flag& mine,
                           std::uint64_t done, std::uint64_t total);

/// Removes the entry of this download, if it is still there; a later download's stays.
void end_map_download(MapDownloads& downloads, const std::string& id, const MapDownloads::Flag& mine);

}  // namespace verdalin::maps
