#include "map_downloads.hpp"

namespace verdalin::maps {

void to_json(platform::Json& json, const MapDownload& download) {
  json = platform::Json{{"id", download.id}, {"done", download.done}, {"total", download.total}};
}

std::vector<MapDownload> list_map_downloads(MapDownloads& downloads) {
  std::lock_guard guard(downloads.lock);
  std::vector<MapDownload> out;
  for (const auto& [id, running] : downloads.running) out.push_back(running.progress);
  return out;
}

void cancel_map_download(MapDownloads& downloads, const std::string& id) {
  std::lock_guard guard(downloads.lock);
  if (auto found = downloads.running.find(id); found != downloads.running.end()) found->second.cancelled->store(true);
}

}  // namespace verdalin::maps
