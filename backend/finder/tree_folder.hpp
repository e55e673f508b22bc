#pragma once
#include <filesystem>

namespace verdalin::finder {

/// A folder whose extension is exactly "verdalin" and which holds a regular "tree.sqlite".
bool isTreeFolder(const std::filesystem::path& path);

/// The path without trailing separators, so that its last component is its name.
std::filesystem::path withoutTrailingSeparators(std::string_view path);

}  // namespace verdalin::finder
