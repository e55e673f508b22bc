#include "tile_cache.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/core/error_kind.hpp"
#include "platform/core/file_descriptor.hpp"

namespace verdalin::online_tiles {

using platform::ErrorKind;
using platform::errorText;

namespace {

constexpr std::uint32_t kMaxZoom = 14;
constexpr std::size_t kInflateBuffer = 32 * 1024;

/// One more layer for the tile: "land", version 2, extent 4096, one square from -64 to
/// 4160 on both axes, clockwise in tile coordinates, so an outer ring.
constexpr std::array<unsigned char, 33> kLandLayer = {
    0x1A, 0x1F,                               // layers, 31 bytes
    0x0A, 0x04, 0x6C, 0x61, 0x6E, 0x64,       // name "land"
    0x12, 0x12,                               // features, 18 bytes
    0x18, 0x03,                               // type polygon
    0x22, 0x0E,                               // geometry, 14 bytes
    0x09, 0x7F, 0x7F,                         // MoveTo (-64, -64)
    0x1A, 0x80, 0x42, 0x00, 0x00, 0x80, 0x42, // LineTo three points
    0xFF, 0x41, 0x00,                         //
    0x0F,                                     // ClosePath
    0x28, 0x80, 0x20,                         // extent 4096
    0x78, 0x02,                               // version 2
};

struct InflateEnd {
  void operator()(z_stream* stream) const { inflateEnd(stream); }
};

bool writeAllTo(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    auto put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

}  // namespace

bool isValidTile(std::uint32_t z, std::uint32_t x, std::uint32_t y) {
  return z <= kMaxZoom && x < (1u << z) && y < (1u << z);
}

std::string refusedTileText(std::uint32_t z, std::uint32_t x, std::uint32_t y) {
  return errorText(ErrorKind::HostRefused,
                   "tile " + std::to_string(z) + "/" + std::to_string(x) + "/" + std::to_string(y));
}

std::expected<std::string, std::string> online_tile_url(std::string_view base, std::string_view version, std::uint32_t z,
                                                        std::uint32_t x, std::uint32_t y) {
  if (!isTileVersion(version) || !isValidTile(z, x, y)) return std::unexpected(refusedTileText(z, x, y));
  return std::string(base) + "/planet/" + std::string(version) + "/" + std::to_string(z) + "/" + std::to_string(x) +
         "/" + std::to_string(y) + ".pbf";
}

std::filesystem::path cachedTilePath(const std::filesystem::path& cache, std::string_view version, std::uint32_t z,
                                     std::uint32_t x, std::uint32_t y) {
  return cache / version / std::to_string(z) / (std::to_string(x) + "_" + std::to_string(y) + ".pbf");
}

std::expected<std::string, std::string> decode_tile(std::string bytes) {
  if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != 0x1F || static_cast<unsigned char>(bytes[1]) != 0x8B)
    return bytes;
  z_stream stream{};
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return std::unexpected(errorText(ErrorKind::Tile, "gzip cannot start"));
  std::unique_ptr<z_stream, InflateEnd> end(&stream);
  stream.next_in = reinterpret_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  std::string out;
  std::array<char, kInflateBuffer> buffer;
  for (;;) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
    stream.avail_out = buffer.size();
    auto status = inflate(&stream, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END)
      return std::unexpected(errorText(ErrorKind::Tile, stream.msg ? stream.msg : "damaged gzip data"));
    out.append(buffer.data(), buffer.size() - stream.avail_out);
    // Stops one byte past the cap, so a bomb never grows further in memory.
    if (out.size() > kMaxTileBytes) return std::unexpected(errorText(ErrorKind::Tile, "too large"));
    if (status == Z_STREAM_END) return out;
    if (stream.avail_in == 0 && stream.avail_out != 0)
      return std::unexpected(errorText(ErrorKind::Tile, "unexpected end of gzip data"));
  }
}

void store_tile(TileSource& source, std::string_view version, std::uint32_t z, std::uint32_t x, std::uint32_t y,
                std::string_view bytes) {
  auto file = cachedTilePath(source.cacheDir, version, z, x, y);
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (!error) {
    // A part name of its own, so two stores of one tile never mix their bytes.
    auto part = (file.parent_path() / (std::to_string(x) + "_" + std::to_string(y) + ".XXXXXX.part")).string();
    platform::FileDescriptor fd(::mkostemps(part.data(), 5, O_CLOEXEC));
    if (fd.valid() && writeAllTo(fd.get(), bytes)) {
      ::fchmod(fd.get(), 0644);
      std::filesystem::rename(part, file, error);
    }
  }
  std::uint64_t count = 0;
  {
    std::lock_guard guard(source.storedLock);
    count = ++source.storedTiles;
  }
  if (count % kPruneEvery == 0) prune_tile_cache(source.cacheDir, kCacheLimitBytes);
}

void prune_tile_cache(const std::filesystem::path& folder, std::uint64_t limit) {
  struct Tile {
    std::filesystem::path path;
    std::uint64_t bytes;
    std::filesystem::file_time_type written;
  };
  std::vector<Tile> tiles;
  std::uint64_t total = 0;
  std::vector<std::filesystem::path> toVisit{folder};
  while (!toVisit.empty()) {
    auto current = std::move(toVisit.back());
    toVisit.pop_back();
    std::error_code error;
    for (std::filesystem::directory_iterator entries(current, error), end; !error && entries != end;
         entries.increment(error)) {
      std::error_code statError;
      auto status = entries->symlink_status(statError);
      if (statError) continue;
      if (std::filesystem::is_directory(status)) {
        toVisit.push_back(entries->path());
      } else if (std::filesystem::is_regular_file(status) && entries->path().extension() == ".pbf") {
        auto bytes = entries->file_size(statError);
        auto written = entries->last_write_time(statError);
        if (statError) continue;
        tiles.push_back({entries->path(), bytes, written});
        total += bytes;
      }
    }
  }
  if (total <= limit) return;
  std::ranges::stable_sort(tiles, {}, &Tile::written);
  auto target = limit / 10 * 8;
  for (const auto& tile : tiles) {
    if (total <= target) break;
    std::error_code error;
    if (std::filesystem::remove(tile.path, error)) total -= tile.bytes;
  }
}

std::string add_land_layer(std::string bytes) {
  if (!bytes.empty()) bytes.append(kLandLayer.begin(), kLandLayer.end());
  return bytes;
}

}  // namespace verdalin::online_tiles
