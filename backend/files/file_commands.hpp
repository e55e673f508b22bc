#pragma once
#include <expected>
#include <string>

namespace verdalin::files {

/// The whole file as Base64 text.
std::expected<std::string, std::string> read_file(const std::string& path);

/// Writes the Base64-decoded `data` as the whole file, making missing folders.
std::expected<void, std::string> write_file(const std::string& path, const std::string& data);

std::expected<void, std::string> copy_file(const std::string& srcPath, const std::string& destPath);

/// True for an existing regular file (links followed) that the user path check allows.
std::expected<bool, std::string> path_exists(const std::string& path);

}  // namespace verdalin::files
