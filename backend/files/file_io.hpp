#pragma once
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace verdalin::files {

/// The whole content of a file; failures as "io error: …".
std::expected<std::string, std::string> readWholeFile(const std::filesystem::path& file);

/// The first `count` bytes of a file, fewer when it is shorter; failures (a folder
/// among them) as "io error: …".
std::expected<std::string, std::string> readFilePrefix(const std::filesystem::path& file, std::size_t count);

/// Creates the file or empties an existing one, then writes the bytes.
std::expected<void, std::string> writeWholeFile(const std::filesystem::path& file, std::string_view bytes);

/// Creates the folder with every missing one above it.
std::expected<void, std::string> makeFolders(const std::filesystem::path& folder);

}  // namespace verdalin::files
