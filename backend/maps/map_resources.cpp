#include "map_resources.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "map_paths.hpp"
#include "os_error.hpp"
#include "platform/core/error_kind.hpp"
#include "platform/core/file_descriptor.hpp"
#include "platform/core/utf8.hpp"

namespace verdalin::maps {
namespace {

std::string tooLarge(const std::filesystem::path& path, std::uint64_t cap) {
  return platform::errorText(platform::ErrorKind::TooLarge,
                             path.filename().string() + " is larger than " + std::to_string(cap) + " bytes");
}

}  // namespace

std::expected<std::string, std::string> read_capped_file(const std::filesystem::path& path, std::uint64_t cap) {
  platform::FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return std::unexpected(osErrorText(errno));
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return std::unexpected(osErrorText(errno));
  if (static_cast<std::uint64_t>(info.st_size) > cap) return std::unexpected(tooLarge(path, cap));
  std::string content;
  char buffer[1 << 16];
  for (;;) {
    auto got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::unexpected(osErrorText(errno));
    if (got == 0) break;
    // A file that grows while it is read stays under the cap all the same.
    if (content.size() + static_cast<std::size_t>(got) > cap) return std::unexpected(tooLarge(path, cap));
    content.append(buffer, static_cast<std::size_t>(got));
  }
  return content;
}

std::expected<platform::Bytes, std::string> earth_read(const platform::App& app) {
  auto folder = resources_dir(app);
  if (!folder) return std::unexpected(folder.error());
  auto content = read_capped_file(*folder / "earth.jpg", kMaxResourceBytes);
  if (!content) return std::unexpected(content.error());
  return platform::Bytes(content->begin(), content->end());
}

std::expected<std::string, std::string> basemap_read(const platform::App& app) {
  auto folder = resources_dir(app);
  if (!folder) return std::unexpected(folder.error());
  auto content = read_capped_file(*folder / "basemap.geojson", kMaxResourceBytes);
  if (content && !platform::isValidUtf8(*content)) return std::unexpected("stream did not contain valid UTF-8");
  return content;
}

}  // namespace verdalin::maps
