#pragma once
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

#include "platform/core/app.hpp"
#include "platform/core/command_answer.hpp"

namespace verdalin::maps {

/// The most a resource file may hold: the files that come with the program are a few
/// mebibytes, so anything far larger is not one of them and is not read into memory.
inline constexpr std::uint64_t kMaxResourceBytes = 64 * 1024 * 1024;

/// A whole file of at most `cap` bytes; larger ones are refused before reading.
std::expected<std::string, std::string> read_capped_file(const std::filesystem::path& path, std::uint64_t cap);

/// The earth picture, as it is on disk.
std::expected<platform::Bytes, std::string> earth_read(const platform::App& app);

/// The base map's GeoJSON text, unchecked beyond being UTF-8.
std::expected<std::string, std::string> basemap_read(const platform::App& app);

}  // namespace verdalin::maps
