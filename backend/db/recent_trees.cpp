#include "recent_trees.hpp"

#include <algorithm>
#include <mutex>

#include "platform/core/atomic_file.hpp"
#include "platform/core/store_file.hpp"

namespace verdalin::db {
namespace {

using platform::Json;

constexpr std::size_t kRecentLimit = 10;

// Commands run on several workers; an add reads, changes and writes the list,
// and two at once would otherwise drop one of the paths. Reads take it too, as a
// read may set an unreadable file aside.
std::mutex recentListLock;

// The list lives under the key "trees" of the store file "recent.json", in the
// key-value store plugin's layout: one JSON object in the application data folder.
std::expected<std::filesystem::path, std::string> storeFile(platform::App& app) {
  if (app.folders().appData.empty()) return std::unexpected("store: the application data folder is not known");
  return app.folders().appData / "recent.json";
}

std::vector<std::string> treesOf(const Json& store) {
  auto found = store.find("trees");
  if (found == store.end() || !found->is_array()) return {};
  std::vector<std::string> paths;
  for (const auto& entry : *found) {
    if (!entry.is_string()) return {};
    paths.push_back(entry.get<std::string>());
  }
  return paths;
}

}  // namespace

std::expected<std::vector<std::string>, std::string> list_recent(platform::App& app) {
  auto file = storeFile(app);
  if (!file) return std::unexpected(file.error());
  std::lock_guard lock(recentListLock);
  auto store = platform::readStoreFile(*file);
  if (!store) return std::unexpected(store.error());
  return treesOf(*store);
}

std::expected<void, std::string> add_recent(platform::App& app, const std::string& path) {
  auto file = storeFile(app);
  if (!file) return std::unexpected(file.error());
  std::lock_guard lock(recentListLock);
  auto store = platform::readStoreFile(*file);
  if (!store) return std::unexpected(store.error());
  auto paths = treesOf(*store);
  std::erase(paths, path);
  paths.insert(paths.begin(), path);
  if (paths.size() > kRecentLimit) paths.resize(kRecentLimit);
  (*store)["trees"] = paths;
  auto written = platform::writeFileAtomically(*file, store->dump(2));
  if (!written) return std::unexpected("store: " + written.error());
  return {};
}

}  // namespace verdalin::db
