#pragma once
#include <sys/types.h>

#include <string>
#include <tuple>

namespace verdalin::hub_client {

/// Keeps two downloads of the same media file into the same part folder apart while it
/// lives: the later one waits. They would otherwise write one part file at the same
/// time, or the sweep of one would remove the other's part file.
class DownloadGuard {
 public:
  DownloadGuard(int partFolder, const std::string& fileName);
  ~DownloadGuard();
  DownloadGuard(const DownloadGuard&) = delete;
  DownloadGuard& operator=(const DownloadGuard&) = delete;

 private:
  /// The part folder as the file system knows it, and the media file's name.
  std::tuple<dev_t, ino_t, std::string> key_;
  bool held_ = false;
};

}  // namespace verdalin::hub_client
