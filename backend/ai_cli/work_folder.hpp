#pragma once
#include <chrono>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli_child.hpp"

namespace verdalin::ai_cli {

/// Makes sure "verdalin-ai-cli" exists in `tempFolder` as a folder only this user
/// can enter (programs read settings from their working folder, and the temporary
/// folder is shared by every user of the machine), and gives its path.
std::expected<std::filesystem::path, std::string> prepare_work_folder(const std::filesystem::path& tempFolder);

/// `run_cli_child` in the shared work folder.
std::expected<CliChildOutput, std::string> run_cli_in_work_folder(const std::filesystem::path& tempFolder,
                                                                  const std::filesystem::path& program,
                                                                  const std::vector<std::string>& arguments,
                                                                  std::optional<std::string_view> input,
                                                                  std::chrono::seconds timeLimit);

}  // namespace verdalin::ai_cli
