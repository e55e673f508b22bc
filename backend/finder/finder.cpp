#include "finder.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

#include "backend/db/db_error.hpp"
#include "backend/db/tree_registry.hpp"
#include "platform/core/ascii.hpp"
#include "platform/core/user_path.hpp"
#include "platform/core/utf8.hpp"
#include "tree_folder.hpp"

namespace verdalin::finder {
namespace {

namespace fs = std::filesystem;

/// The deepest folder that is listed; the root is depth 0.
constexpr int kDeepestListedFolder = 6;
constexpr std::size_t kMaxFoldersPerScan = 60000;

constexpr std::array<std::string_view, 11> kSkippedFolders = {
    "library",      "appdata",       "windows",           "target", "programdata", "node_modules", "$recycle.bin",
    "applications", "program files", "program files (x86)", "system volume information"};

bool isSkipped(const std::string& name) {
  if (name.starts_with('.')) return true;
  return std::find(kSkippedFolders.begin(), kSkippedFolders.end(), platform::lowerAscii(name)) != kSkippedFolders.end();
}

/// Text of a path; bytes that are not UTF-8 become U+FFFD.
std::string readable(const fs::path& path) { return platform::withReplacementCharacters(path.string()); }

std::uint64_t secondsSince1970(const struct stat& info) {
  return info.st_mtim.tv_sec > 0 ? static_cast<std::uint64_t>(info.st_mtim.tv_sec) : 0;
}

FinderEntry makeFinderEntry(std::string kind, const fs::path& path, const struct stat& info) {
  return FinderEntry{std::move(kind),         readable(path),
                     readable(path.filename()), readable(path.parent_path()),
                     static_cast<std::uint64_t>(info.st_size), secondsSince1970(info)};
}

bool isRealFolder(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void addTreeAndCopies(const fs::path& tree, std::vector<FinderEntry>& found) {
  struct stat info {};
  if (::stat((tree / "tree.sqlite").c_str(), &info) == 0) found.push_back(makeFinderEntry("tree", tree, info));
  auto backups = tree / "backups";
  if (!isRealFolder(backups)) return;
  std::error_code error;
  for (fs::directory_iterator entry(backups, error), end; !error && entry != end; entry.increment(error)) {
    struct stat copy {};
    if (::lstat(entry->path().c_str(), &copy) != 0) continue;
    if (S_ISDIR(copy.st_mode) || S_ISLNK(copy.st_mode) || entry->path().extension() != ".sqlite") continue;
    found.push_back(makeFinderEntry("backup", entry->path(), copy));
  }
}

}  // namespace

void to_json(platform::Json& out, const FinderEntry& entry) {
  out = platform::Json{{"kind", entry.kind}, {"path", entry.path}, {"name", entry.name},
                       {"folder", entry.folder}, {"size", entry.size}, {"modified", entry.modified}};
}

std::string scanKey(std::string_view path) {
  std::string key;
  if (!path.empty() && (path.front() == '/' || path.front() == '\\')) key = "/";
  std::size_t start = 0;
  while (start < path.size()) {
    auto end = std::min(path.find_first_of("/\\", start), path.size());
    auto part = path.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (!key.empty() && key.back() != '/') key += '/';
    key += part;
  }
  return key;
}

std::vector<FinderEntry> scanForTrees(const fs::path& root) {
  std::vector<FinderEntry> found;
  std::vector<std::pair<fs::path, int>> stack{{root, 0}};
  std::set<fs::path> reported;
  std::size_t examined = 0;
  while (!stack.empty() && examined < kMaxFoldersPerScan) {
    auto [folder, depth] = std::move(stack.back());
    stack.pop_back();
    ++examined;
    if (isTreeFolder(folder)) {
      if (reported.insert(folder).second) addTreeAndCopies(folder, found);
      continue;
    }
    if (depth > kDeepestListedFolder) continue;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
      std::error_code typeError;
      if (!entry->is_directory(typeError) || entry->is_symlink(typeError)) continue;
      if (isSkipped(entry->path().filename().string())) continue;
      stack.emplace_back(entry->path(), depth + 1);
    }
  }
  return found;
}

std::expected<std::vector<FinderEntry>, std::string> finder_scan(platform::App& app, FinderScan& known) {
  const auto& profile = app.folders().home;
  if (profile.empty()) return std::unexpected("unknown path");
  // Command bodies already run on the blocking pool, so the walk runs right here.
  auto found = scanForTrees(profile);
  std::set<std::string> paths;
  for (const auto& entry : found) paths.insert(scanKey(entry.path));
  std::lock_guard guard(known.lock);
  known.paths = std::move(paths);
  return found;
}

std::expected<void, std::string> finder_delete(FinderScan& known, db::Trees& trees, const std::string& path) {
  auto key = scanKey(path);
  {
    std::lock_guard guard(known.lock);
    if (!known.paths.contains(key)) return std::unexpected("not in the last scan");
  }
  if (auto allowed = platform::checkUserPath(path); !allowed) return std::unexpected(allowed.error());
  auto item = withoutTrailingSeparators(path);
  struct stat info {};
  if (::lstat(item.c_str(), &info) != 0)
    return std::unexpected(db::ioError(std::error_code(errno, std::generic_category())));
  bool tree = S_ISDIR(info.st_mode) && isTreeFolder(item);
  bool copy = S_ISREG(info.st_mode) && item.extension() == ".sqlite" && item.parent_path().filename() == "backups" &&
              isRealFolder(item.parent_path()) && isTreeFolder(item.parent_path().parent_path());
  if (!tree && !copy) return std::unexpected("not a tree or safety copy");
  if (tree && db::is_tree_open(trees, item)) return std::unexpected("this tree is open");
  std::error_code error;
  if (tree) fs::remove_all(item, error);
  else fs::remove(item, error);
  if (error) return std::unexpected(db::ioError(error));
  std::lock_guard guard(known.lock);
  known.paths.erase(key);
  return {};
}

}  // namespace verdalin::finder
