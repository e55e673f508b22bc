#pragma once
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/app.hpp"
#include "platform/core/command_answer.hpp"

namespace verdalin::maps {

/// The most one read of a map file may ask for.
inline constexpr std::uint64_t kMaxMapRead = 16 * 1024 * 1024;

/// One installed pack.
struct MapPack {
  std::string id;
  std::uint64_t bytes = 0;
};

/// The answer of `map_files`.
struct MapFiles {
  bool earth = false;
  std::vector<MapPack> packs;
};

/// The answer's JSON, its keys in the order the page reads them.
platform::JsonText mapFilesJson(const MapFiles& files);

/// The first 8 bytes are "PMTiles" and the version 3; false for anything unreadable.
bool is_pmtiles_v3(const std::filesystem::path& path);

/// The packs in a folder, sorted by id; a folder that cannot be listed holds none.
std::vector<MapPack> list_map_packs(const std::filesystem::path& folder);

/// Up to `length` bytes from `offset`; fewer at the end of the file. The file is not
/// kept open between reads, so a pack may be replaced between two of them.
std::expected<platform::Bytes, std::string> read_map_range(const std::filesystem::path& path, std::uint64_t offset,
                                                           std::uint64_t length);

std::expected<platform::JsonText, std::string> map_files(const platform::App& app);
std::expected<platform::Bytes, std::string> map_read(const platform::App& app, const std::string& id,
                                                     std::uint64_t offset, std::uint64_t length);
/// Copies a file the person chose into the maps folder; answers the new pack's id.
std::expected<std::string, std::string> map_import(const platform::App& app, const std::string& path);
std::expected<void, std::string> map_delete(const platform::App& app, const std::string& id);

}  // namespace verdalin::maps
