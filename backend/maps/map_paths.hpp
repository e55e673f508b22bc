#pragma once
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/app.hpp"
#include "platform/core/file_descriptor.hpp"

namespace verdalin::maps {

/// The folder "resources" below the program's resource folder; "unknown path" when that is unknown.
std::expected<std::filesystem::path, std::string> resources_dir(const platform::App& app);

/// The world map that comes with the program.
std::expected<std::filesystem::path, std::string> earth_map_path(const platform::App& app);

/// "maps" in the roaming application data folder; resolving it creates nothing.
std::expected<std::filesystem::path, std::string> maps_dir(const platform::App& app);

/// The file of a pack id, checked before any folder is resolved: the world map for
/// "earth", else <maps folder>/<id>.pmtiles.
std::expected<std::filesystem::path, std::string> map_pack_path(const platform::App& app, std::string_view id);

/// A new file beside the pack, <pack>.<random>.part, where it is put together before it
/// takes its name; no other import or download writes it, also not one of the same id.
std::expected<std::pair<platform::FileDescriptor, std::filesystem::path>, std::string> createPartFile(
    const std::filesystem::path& pack);

}  // namespace verdalin::maps
