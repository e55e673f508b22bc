#include "folder_entry.hpp"

#include <fcntl.h>
#include <sys/stat.h>

namespace verdalin::hub_client {

platform::FileDescriptor openRegularIn(int folder, const std::string& name, int flags) {
  platform::FileDescriptor opened(
      ::openat(folder, name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
  struct stat info {};
  if (!opened.valid() || ::fstat(opened.get(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  return opened;
}

bool isRegularIn(int folder, const std::string& name) {
  struct stat info {};
  return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
}

}  // namespace verdalin::hub_client
