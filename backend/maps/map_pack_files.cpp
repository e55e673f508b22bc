#include "map_pack_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>

#include "map_paths.hpp"
#include "os_error.hpp"
#include "pack_id.hpp"
#include "platform/core/error_kind.hpp"
#include "platform/core/file_descriptor.hpp"
#include "platform/core/file_io.hpp"
#include "platform/core/user_path.hpp"
#include "platform/core/utf8.hpp"

namespace verdalin::maps {

using platform::ErrorKind;
using platform::errorText;
using platform::FileDescriptor;

namespace {

constexpr std::string_view kPackSuffix = ".pmtiles";
constexpr std::size_t kMinPackName = 9;
constexpr std::size_t kMaxPackName = 72;

bool isPackName(const std::string& name) {
  if (name.size() < kMinPackName || name.size() > kMaxPackName || !name.ends_with(kPackSuffix)) return false;
  if (!platform::isValidUtf8(name)) return false;
  auto id = std::string_view(name).substr(0, name.size() - kPackSuffix.size());
  return isPackId(id);
}

std::expected<FileDescriptor, std::string> openToRead(const std::filesystem::path& path) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return std::unexpected(osErrorText(errno));
  return fd;
}

/// Reads until `length` bytes are in or the file ends.
std::expected<platform::Bytes, std::string> readAt(int fd, std::uint64_t offset, std::uint64_t length) {
  platform::Bytes out(length);
  std::uint64_t got = 0;
  while (got < length) {
    auto position = offset + got;
    if (position < offset || position > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) break;
    auto read = ::pread(fd, out.data() + got, length - got, static_cast<off_t>(position));
    if (read < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(osErrorText(errno));
    }
    if (read == 0) break;
    got += static_cast<std::uint64_t>(read);
  }
  out.resize(got);
  return out;
}

std::expected<void, std::string> copyInto(int from, int to) {
  std::array<char, 1 << 16> buffer;
  for (;;) {
    auto read = ::read(from, buffer.data(), buffer.size());
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) return std::unexpected(osErrorText(errno));
    if (read == 0) break;
    for (ssize_t written = 0; written < read;) {
      auto put = ::write(to, buffer.data() + written, static_cast<std::size_t>(read - written));
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return std::unexpected(osErrorText(errno));
      written += put;
    }
  }
  if (::fsync(to) != 0) return std::unexpected(osErrorText(errno));
  return {};
}

}  // namespace

platform::JsonText mapFilesJson(const MapFiles& files) {
  // Written by hand: the page reads "earth" before "packs" and "id" before "bytes",
  // and pack ids need no escaping.
  std::string text = std::string("{\"earth\":") + (files.earth ? "true" : "false") + ",\"packs\":[";
  for (const auto& pack : files.packs) {
    if (&pack != &files.packs.front()) text += ',';
    text += "{\"id\":\"" + pack.id + "\",\"bytes\":" + std::to_string(pack.bytes) + "}";
  }
  return {text + "]}"};
}

bool is_pmtiles_v3(const std::filesystem::path& path) {
  auto fd = openToRead(path);
  if (!fd) return false;
  auto head = readAt(fd->get(), 0, 8);
  static constexpr std::array<std::uint8_t, 8> kMagic = {'P', 'M', 'T', 'i', 'l', 'e', 's', 3};
  return head && std::ranges::equal(*head, kMagic);
}

std::vector<MapPack> list_map_packs(const std::filesystem::path& folder) {
  std::vector<MapPack> packs;
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error) return packs;
  for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    if (error) break;
    auto name = entries->path().filename().string();
    if (!isPackName(name)) continue;
    struct stat info {};
    if (::lstat(entries->path().c_str(), &info) != 0) continue;
    packs.push_back({name.substr(0, name.size() - kPackSuffix.size()), static_cast<std::uint64_t>(info.st_size)});
  }
  std::ranges::sort(packs, {}, &MapPack::id);
  return packs;
}

std::expected<platform::Bytes, std::string> read_map_range(const std::filesystem::path& path, std::uint64_t offset,
                                                           std::uint64_t length) {
  if (length > kMaxMapRead) return std::unexpected(errorText(ErrorKind::Map, "read too large"));
  auto fd = openToRead(path);
  if (!fd) return std::unexpected(fd.error());
  return readAt(fd->get(), offset, length);
}

std::expected<platform::JsonText, std::string> map_files(const platform::App& app) {
  auto earth = earth_map_path(app);
  if (!earth) return std::unexpected(earth.error());
  auto folder = maps_dir(app);
  if (!folder) return std::unexpected(folder.error());
  std::error_code ignored;
  return mapFilesJson({std::filesystem::is_regular_file(*earth, ignored), list_map_packs(*folder)});
}

std::expected<platform::Bytes, std::string> map_read(const platform::App& app, const std::string& id,
                                                     std::uint64_t offset, std::uint64_t length) {
  auto path = map_pack_path(app, id);
  if (!path) return std::unexpected(path.error());
  return read_map_range(*path, offset, length);
}

std::expected<std::string, std::string> map_import(const platform::App& app, const std::string& path) {
  // The person chose the file, but the page sends the path: the user path check keeps
  // key files and system folders out of reach as for every other file command.
  if (auto allowed = platform::checkUserPath(path); !allowed) return std::unexpected(allowed.error());
  if (!is_pmtiles_v3(path)) return std::unexpected(errorText(ErrorKind::Map, "not a PMTiles file (version 3)"));
  auto source = platform::openUserFile(path);
  if (!source) return std::unexpected(source.error());
  auto id = custom_map_id(path);
  auto folder = maps_dir(app);
  if (!folder) return std::unexpected(folder.error());
  std::error_code error;
  std::filesystem::create_directories(*folder, error);
  if (error) return std::unexpected(osErrorText(error));
  auto pack = *folder / (id + ".pmtiles");
  auto part = createPartFile(pack);
  if (!part) return std::unexpected(part.error());
  auto copied = copyInto(source->get(), part->first.get());
  part->first = FileDescriptor();
  if (copied) std::filesystem::rename(part->second, pack, error);
  if (!copied || error) {
    std::error_code ignored;
    std::filesystem::remove(part->second, ignored);
    return std::unexpected(copied ? osErrorText(error) : copied.error());
  }
  return id;
}

std::expected<void, std::string> map_delete(const platform::App& app, const std::string& id) {
  if (id == kEarthId) return std::unexpected(errorText(ErrorKind::Map, "the bundled map cannot be removed"));
  auto path = map_pack_path(app, id);
  if (!path) return std::unexpected(path.error());
  if (::unlink(path->c_str()) != 0 && errno != ENOENT) return std::unexpected(osErrorText(errno));
  return {};
}

}  // namespace verdalin::maps
