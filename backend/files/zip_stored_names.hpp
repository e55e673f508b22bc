#pragma once
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace verdalin::files {

/// The entry names of a zip archive byte for byte as its central directory stores
/// them, in directory order. libzip shows a NUL inside a name as a space, which
/// would hide a name that is not what other tools show.
std::expected<std::vector<std::string>, std::string> zipStoredNames(const std::filesystem::path& archive);

}  // namespace verdalin::files
