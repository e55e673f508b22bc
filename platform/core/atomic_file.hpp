#pragma once
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "checked_open.hpp"

namespace verdalin::platform {

/// Writes the whole content to a temporary beside the file, flushes it to disk and
/// renames it over the file, so readers see the old content or the new, never half.
std::expected<void, std::string> writeFileAtomically(const std::filesystem::path& file, std::string_view content);

/// The same for a path the page gave: the folder is opened and the real place of
/// the file in it checked first, and the content lands in that very folder.
std::expected<void, std::string> writeFileAtomically(const std::filesystem::path& file, std::string_view content,
                                                     const PlaceCheck& check);

}  // namespace verdalin::platform
