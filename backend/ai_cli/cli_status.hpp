#pragma once
#include <chrono>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "cli_programs.hpp"
#include "platform/core/command_answer.hpp"

namespace verdalin::ai_cli {

/// Each check of a program ("--version", a login check) may take this long.
inline constexpr std::chrono::seconds kCliCheckTimeLimit{15};

/// Whether a program is there, which version it is and whether it is logged in.
struct CliStatus {
  bool found = false;
  std::optional<std::string> path;
  std::optional<std::string> version;
  std::optional<bool> loggedIn;
  std::optional<std::string> detail;
};

/// The status as the page reads it, keys in the order found, path, version, loggedIn, detail.
platform::JsonText cli_status_json(const CliStatus& status);

enum class LoginState { LoggedIn, NotLoggedIn, Unknown };

/// What "codex login status" says; any failure to run it is Unknown.
LoginState codex_login_state(const std::filesystem::path& tempFolder, const std::filesystem::path& program);

/// Looks the program up and checks it; only a refused kind or file name is an error.
std::expected<CliStatus, std::string> cli_status(const std::filesystem::path& tempFolder,
                                                 const CliSearchEnvironment& environment, std::string_view kind,
                                                 const std::optional<std::string>& givenPath);

}  // namespace verdalin::ai_cli
