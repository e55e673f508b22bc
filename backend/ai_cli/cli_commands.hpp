#pragma once
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "cli_request.hpp"
#include "platform/core/command_answer.hpp"

namespace verdalin::ai_cli {

/// Command `ai_cli_status`: whether the program of `kind` (or the file at `path`) is
/// there, its version and its login, as CliStatus.
std::expected<platform::JsonText, std::string> ai_cli_status(const std::filesystem::path& tempFolder,
                                                             const std::string& kind,
                                                             const std::optional<std::string>& path);

/// Command `ai_cli_run`: runs one request with the program of `kind` (or the file at
/// `path`) and answers CliRunResult.
std::expected<platform::JsonText, std::string> ai_cli_run(const std::filesystem::path& tempFolder,
                                                          const std::string& kind,
                                                          const std::optional<std::string>& path,
                                                          const CliRunRequest& request);

}  // namespace verdalin::ai_cli
