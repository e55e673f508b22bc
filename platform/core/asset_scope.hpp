#pragma once
#include <filesystem>
#include <mutex>
#include <vector>

namespace verdalin::platform {

/// The folders whose files the page may load by path; it only ever grows.
class AssetScope {
 public:
  /// Adds a folder with everything below it.
  void allowFolder(const std::filesystem::path& folder);
  /// True when the path, with every link resolved, lies inside an allowed folder.
  bool allows(const std::filesystem::path& path) const;

 private:
  mutable std::mutex lock_;
  std::vector<std::filesystem::path> folders_;
};

}  // namespace verdalin::platform
