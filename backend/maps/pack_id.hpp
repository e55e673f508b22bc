#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace verdalin::maps {

/// The id that always names the world map among the program's resources.
inline constexpr std::string_view kEarthId = "earth";

/// 1 to 64 characters of "a" to "z", "0" to "9" and "-".
bool isPackId(std::string_view id);

/// "map: invalid id " and the id between double quotes, escaped.
std::string invalidIdText(std::string_view id);

/// The id of an imported file: "custom-" and a slug of its name.
std::string custom_map_id(const std::filesystem::path& path);

}  // namespace verdalin::maps
