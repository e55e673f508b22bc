#pragma once
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace verdalin::ai_cli {

/// The AI command-line programs the back end can run: Claude Code and Codex.
enum class CliKind { Claude, Codex };

/// The kind of an exact name ("claude", "codex"); any other text, "Claude" too, is refused.
std::expected<CliKind, std::string> cli_kind(std::string_view name);

std::string_view cli_kind_name(CliKind kind);

/// What the search list is built from, read from the environment once per lookup.
struct CliSearchEnvironment {
  std::optional<std::string> home;
  std::optional<std::string> userProfile;
  /// npm's global prefix when set (the folder `npm install -g` installs into).
  std::optional<std::string> npmPrefix;
  std::optional<std::string> path;
};

CliSearchEnvironment current_search_environment();

/// The folders a program is looked for in, in order. Only absolute folders are kept:
/// a relative one would mean the back end's own working folder.
std::vector<std::filesystem::path> cli_search_folders(const CliSearchEnvironment& environment);

/// The program of `kind`: the given path when it holds visible text (trimmed; its file
/// must be called after the kind, and it must exist), otherwise the first executable
/// file of the kind's name in the search list. Nothing when it is not there.
std::expected<std::optional<std::filesystem::path>, std::string> find_cli_program(
    const CliSearchEnvironment& environment, std::string_view kind, const std::optional<std::string>& givenPath);

}  // namespace verdalin::ai_cli
