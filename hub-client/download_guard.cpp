#include "download_guard.hpp"

#include <sys/stat.h>

#include <condition_variable>
#include <mutex>
#include <set>

namespace verdalin::hub_client {
namespace {

struct Running {
  std::mutex mutex;
  std::condition_variable finished;
  std::set<std::tuple<dev_t, ino_t, std::string>> downloads;
};

Running& running() {
  static Running state;
  return state;
}

}  // namespace

DownloadGuard::DownloadGuard(int partFolder, const std::string& fileName) {
  struct stat folder {};
  if (::fstat(partFolder, &folder) != 0) return;
  key_ = {folder.st_dev, folder.st_ino, fileName};
  auto& state = running();
  std::unique_lock lock(state.mutex);
  state.finished.wait(lock, [&] { return !state.downloads.contains(key_); });
  state.downloads.insert(key_);
  held_ = true;
}

DownloadGuard::~DownloadGuard() {
  if (!held_) return;
  auto& state = running();
  {
    std::lock_guard lock(state.mutex);
    state.downloads.erase(key_);
  }
  state.finished.notify_all();
}

}  // namespace verdalin::hub_client
