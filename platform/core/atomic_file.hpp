#pragma once
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace verdalin::platform {

/// Writes the whole content to "<name>.tmp" beside the file, flushes it to disk and
/// renames it over the file, so readers see the old content or the new, never half.
std::expected<void, std::string> writeFileAtomically(const std::filesystem::path& file, std::string_view content);

}  // namespace verdalin::platform
