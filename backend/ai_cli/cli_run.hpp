#pragma once
#include <chrono>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "cli_programs.hpp"
#include "cli_request.hpp"

namespace verdalin::ai_cli {

/// A run may take this long before the program is killed.
inline constexpr std::chrono::seconds kCliRunTimeLimit{180};

/// Finds the program of `kind` (or checks the file at `givenPath`) and runs the request with it.
std::expected<CliRunResult, std::string> run_cli_request(const std::filesystem::path& tempFolder,
                                                         const CliSearchEnvironment& environment,
                                                         std::string_view kind,
                                                         const std::optional<std::string>& givenPath,
                                                         const CliRunRequest& request, std::chrono::seconds timeLimit);

}  // namespace verdalin::ai_cli
