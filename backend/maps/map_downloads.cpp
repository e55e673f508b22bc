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
  if (auto found = downloads.running.find(id); found != downloads.running.end()) {
    found->second.cancelled->store(true);
    downloads.running.erase(found);
  }
}

std::optional<MapDownloads::Flag> begin_map_download(MapDownloads& downloads, const std::string& id) {
  std::lock_guard guard(downloads.lock);
  auto [entry, added] = downloads.running.try_emplace(id);
  if (!added) return std::nullopt;
  entry->second.progress.id = id;
  return entry->second.cancelled;
}

void set_download_progress(MapDownloads& downloads, const std::string& id, const MapDownloads::Flag& mine,
                           std::uint64_t done, std::uint64_t total) {
  std::lock_guard guard(downloads.lock);
  if (auto found = downloads.running.find(id); found != downloads.running.end() && found->second.cancelled == mine) {
    found->second.progress.done = done;
    found->second.progress.total = total;
  }
}

void end_map_download(MapDownloads& downloads, const std::string& id, const MapDownloads::Flag& mine) {
  std::lock_guard guard(downloads.lock);
  if (auto found = downloads.running.find(id); found != downloads.running.end() && found->second.cancelled == mine)
    downloads.running.erase(found);
}

}  // namespace verdalin::maps
