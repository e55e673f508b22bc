#pragma once
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace verdalin::files {

/// The whole content of a file; failures as "io error: …".
std::expected<std::string, std::string> readWholeFile(const std::filesystem::path& file);

/// Creates the file or empties an existing one, then writes the bytes.
std::expected<void, std::string> writeWholeFile(const std::filesystem::path& file, std::string_view bytes);

/// Creates the folder with every missing one above it.
std::expected<void, std::string> makeFolders(const std::filesystem::path& folder);

}  // namespace verdalin::files
