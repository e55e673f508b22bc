/*
 * Keeps the list of allowed folders and tests paths against it. Folders and paths go through the
 * same normalising step, so a link on either side does not spoil the comparison.
 */
#include "asset_scope.hpp"

#include <algorithm>

namespace verdalin::platform {
namespace {

std::filesystem::path normalised(const std::filesystem::path& path) {
  std::error_code error;
  auto resolved = std::filesystem::weakly_canonical(path, error);
  return error ? path.lexically_normal() : resolved;
}

bool isInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  // Compares by component: /a/tree does not contain /a/trees.
  auto [folderEnd, pathAt] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return folderEnd == folder.end();
}

}  // namespace

void AssetScope::allowFolder(const std::filesystem::path& folder) {
  std::lock_guard guard(lock_);
  folders_.push_back(normalised(folder));
}

bool AssetScope::allows(const std::filesystem::path& path) const {
  if (!path.is_absolute()) return false;
  // Resolving reads the file system, so it is done before the lock is taken.
  auto target = normalised(path);
  std::lock_guard guard(lock_);
  for (const auto& folder : folders_)
    if (isInside(target, folder)) return true;
  return false;
}

}  // namespace verdalin::platform
