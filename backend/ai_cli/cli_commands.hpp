#pragma once
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/command_answer.hpp"

namespace verdalin::ai_cli {

/// Command `ai_cli_status`: whether the program of `kind` (or the file at `path`) is
/// there, its version and its login, as CliStatus.
std::expected<platform::JsonText, std::string> ai_cli_status(const std::filesystem::path& tempFolder,
                                                             const std::string& kind,
                                                             const std::optional<std::string>& path);

}  // namespace verdalin::ai_cli
