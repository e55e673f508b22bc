#include "atomic_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace verdalin::platform {

std::expected<void, std::string> writeFileAtomically(const std::filesystem::path& file, std::string_view content) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  auto temporary = file;
  temporary += ".tmp";
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return std::unexpected(std::string(std::strerror(errno)));
  std::size_t written = 0;
  while (written < content.size()) {
    auto result = ::write(fd, content.data() + written, content.size() - written);
    if (result < 0) {
      if (errno == EINTR) continue;
      std::string reason = std::strerror(errno);
      ::close(fd);
      return std::unexpected(reason);
    }
    written += static_cast<std::size_t>(result);
  }
  bool synced = ::fsync(fd) == 0;
  ::close(fd);
  if (!synced) return std::unexpected(std::string(std::strerror(errno)));
  std::filesystem::rename(temporary, file, error);
  if (error) return std::unexpected(error.message());
  return {};
}

}  // namespace verdalin::platform
