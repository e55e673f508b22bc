#pragma once
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "tile_source.hpp"

namespace verdalin::online_tiles {

/// The cache is pruned when it holds more than this, down to 80 % of it.
inline constexpr std::uint64_t kCacheLimitBytes = 314'572'800;
/// A prune follows every this many tiles stored in a process.
inline constexpr std::uint64_t kPruneEvery = 200;

/// <base>/planet/<version>/<z>/<x>/<y>.pbf for a valid version and tile.
std::expected<std::string, std::string> online_tile_url(std::string_view base, std::string_view version, std::uint32_t z,
                                                        std::uint32_t x, std::uint32_t y);

/// True for zoom 0 to 14 with the column and row inside it.
bool isValidTile(std::uint32_t z, std::uint32_t x, std::uint32_t y);

/// "host_refused: tile <z>/<x>/<y>".
std::string refusedTileText(std::uint32_t z, std::uint32_t x, std::uint32_t y);

/// <cache>/<version>/<z>/<x>_<y>.pbf.
std::filesystem::path cachedTilePath(const std::filesystem::path& cache, std::string_view version, std::uint32_t z,
                                     std::uint32_t x, std::uint32_t y);

/// Gzip bodies unpacked (at most 4 MiB), others as they are.
std::expected<std::string, std::string> decode_tile(std::string bytes);

/// Writes the tile through a part file of its own and counts it; every 200th runs a prune.
/// Failures are ignored: the tile is answered all the same.
void store_tile(TileSource& source, std::string_view version, std::uint32_t z, std::uint32_t x, std::uint32_t y,
                std::string_view bytes);

/// Deletes the oldest ".pbf" files below the folder while it holds more than `limit` bytes,
/// until 80 % of the limit is reached; other files and the folders stay.
void prune_tile_cache(const std::filesystem::path& folder, std::uint64_t limit);

/// The tile with a layer "land" appended that covers it; empty stays empty.
std::string add_land_layer(std::string bytes);

}  // namespace verdalin::online_tiles
