#include "atomic_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace verdalin::platform {

std::expected<void, std::string> writeFileAtomically(const std::filesystem::path& file, std::string_view content) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  // A name of its own per write: two writers of one file must not share a
  // temporary, or one renames the other's half-written bytes into place.
  std::string pattern = file.string() + ".tmp-XXXXXX";
  int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return std::unexpected(std::string(std::strerror(errno)));
  std::filesystem::path temporary = pattern;
  std::size_t written = 0;
  while (written < content.size()) {
    auto result = ::write(fd, content.data() + written, content.size() - written);
    if (result < 0) {
      if (errno == EINTR) continue;
      std::string reason = std::strerror(errno);
      ::close(fd);
      ::unlink(temporary.c_str());
      return std::unexpected(reason);
    }
    written += static_cast<std::size_t>(result);
  }
  bool synced = ::fsync(fd) == 0;
  ::close(fd);
  if (!synced) {
    std::string reason = std::strerror(errno);
    ::unlink(temporary.c_str());
    return std::unexpected(reason);
  }
  std::filesystem::rename(temporary, file, error);
  if (error) {
    ::unlink(temporary.c_str());
    return std::unexpected(error.message());
  }
  return {};
}

}  // namespace verdalin::platform
