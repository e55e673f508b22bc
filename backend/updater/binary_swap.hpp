#pragma once
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace verdalin::updater {

/// Why this user may not replace the program file, or nothing when they may: the file
/// and its folder must be writable, the file must not lie where the system's package
/// manager installs, nor in a folder under version control (a build folder).
std::expected<void, std::string> check_replaceable(const std::filesystem::path& binary);

/// Puts `content` in place of `binary` as an executable in one rename, so the program
/// file is at every moment the old one or the new one, whole.
std::expected<void, std::string> replace_binary(const std::filesystem::path& binary, std::string_view content);

/// Starts `binary` with the running program's own arguments, without its open files.
std::expected<void, std::string> start_program(const std::filesystem::path& binary);

}  // namespace verdalin::updater
