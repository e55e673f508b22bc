/*
 * Turns a kind name and an optional given path into the file to run. The kind is checked first,
 * then a visible given path is judged on its own; without one, the search folders are built from
 * the environment and tried in order. Refused input comes back as an error text, while a program
 * that is not there is an empty optional inside a successful result, so callers must test both
 * levels.
 */
#include "cli_programs.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "backend/net/unicode_text.hpp"
#include "cli_text.hpp"
#include "platform/core/ascii.hpp"
#include "platform/core/error_kind.hpp"

namespace verdalin::ai_cli {

using platform::ErrorKind;
using platform::errorText;

namespace {

namespace fs = std::filesystem;

/// Where the usual installers put the programs, below the home folder.
constexpr std::array<const char*, 8> kHomeFolders = {
    ".local/bin",        ".claude/local",          ".npm-global/bin", ".volta/bin", ".bun/bin", "n/bin",
    ".local/share/claude/bin", ".codex/packages/standalone/current/bin"};
constexpr std::array<const char*, 3> kSystemFolders = {"/opt/homebrew/bin", "/usr/local/bin", "/usr/bin"};
/// Inside npm's global prefix: its links, then the Claude Code package's own folder.
constexpr std::array<const char*, 2> kNpmPrefixFolders = {"bin", "lib/node_modules/@anthropic-ai/claude-code/bin"};

// An empty variable counts as unset, so an empty HOME lets USERPROFILE take its place and an empty
// PATH adds no folders.
std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

/// The "bin" folders of the Node versions nvm installed, in the order of their paths.
std::vector<fs::path> nvmFolders(const fs::path& home) {
  std::vector<fs::path> folders;
  std::error_code error;
  // With the error code, a missing nvm folder throws nothing: the error is set and the loop below
  // never starts.
  fs::directory_iterator entries(home / ".nvm/versions/node", error);
  for (; !error && entries != fs::directory_iterator(); entries.increment(error)) folders.push_back(entries->path() / "bin");
  // A directory is listed in no fixed order, so sorting makes the choice repeatable. It compares
  // text, not version numbers: v18 comes before v9.
  std::ranges::sort(folders);
  return folders;
}

// The status follows links, so a link to a file passes and a dangling link does not.
bool isFileNotFolder(const fs::path& path) {
  std::error_code error;
  auto status = fs::status(path, error);
  return !error && fs::exists(status) && !fs::is_directory(status);
}

/// The name rule for a chosen program: its stem is the kind, whatever the case of its letters.
bool namedAfter(const fs::path& path, std::string_view kind) {
  // Only the last extension is taken off: "CLAUDE.EXE" has the stem "CLAUDE" and passes, while
  // ".claude" is all stem and fails. The kind must come in lower case.
  return platform::lowerAscii(path.stem().native()) == kind;
}

}  // namespace

std::expected<CliKind, std::string> cli_kind(std::string_view name) {
  if (name == "claude") return CliKind::Claude;
  if (name == "codex") return CliKind::Codex;
  return std::unexpected(errorText(ErrorKind::BadRequest, "unknown CLI " + std::string(name)));
}

// Whatever is not Claude is named codex, so a new kind needs its own branch here.
std::string_view cli_kind_name(CliKind kind) { return kind == CliKind::Claude ? "claude" : "codex"; }

CliSearchEnvironment current_search_environment() {
  // All four fields have the same type, so the order must follow the struct; a swap would still
  // compile.
  return CliSearchEnvironment{variable("HOME"), variable("USERPROFILE"), variable("NPM_CONFIG_PREFIX"),
                              variable("PATH")};
}

std::vector<fs::path> cli_search_folders(const CliSearchEnvironment& environment) {
  std::vector<fs::path> folders;
  std::optional<fs::path> home;
  if (environment.home) home = *environment.home;
  else if (environment.userProfile) home = *environment.userProfile;
  if (home) {
    for (const char* folder : kHomeFolders) folders.push_back(*home / folder);
    for (auto& folder : nvmFolders(*home)) folders.push_back(std::move(folder));
  }
  for (const char* folder : kSystemFolders) folders.emplace_back(folder);
  if (environment.npmPrefix)
    for (const char* folder : kNpmPrefixFolders) folders.push_back(fs::path(*environment.npmPrefix) / folder);
  if (environment.path) {
    std::string_view rest = *environment.path;
    while (true) {
      auto colon = rest.find(':');
      // For the last entry the colon is npos and the rest of the text is taken: "/a::b" gives
      // "/a", "" and "b".
      folders.emplace_back(rest.substr(0, colon));
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  // Done last so that it covers the folders from every source, a relative home or npm prefix as
  // well as PATH.
  std::erase_if(folders, [](const fs::path& folder) { return !folder.is_absolute(); });
  return folders;
}

std::expected<std::optional<fs::path>, std::string> find_cli_program(const CliSearchEnvironment& environment,
                                                                     std::string_view kind,
                                                                     const std::optional<std::string>& givenPath) {
  auto known = cli_kind(kind);
  if (!known) return std::unexpected(known.error());
  // From here on the name is one of two fixed words, so the caller's text never becomes part of a
  // searched path.
  std::string_view name = cli_kind_name(*known);

  if (givenPath && has_visible_text(*givenPath)) {
    fs::path chosen(std::string(net::trimWhiteSpace(*givenPath)));
    auto misnamed = std::unexpected(errorText(ErrorKind::BadRequest, "the file must be called " + std::string(name)));
    // Past a NUL the system would read a different path than the one whose name was checked.
    if (chosen.native().find('\0') != std::string::npos || !namedAfter(chosen, name)) return misnamed;
    if (!chosen.is_absolute()) return std::unexpected(errorText(ErrorKind::BadRequest, "the path must be absolute"));
    // A given path that leads to no file ends the lookup; the search list is not tried in its
    // place.
    if (!isFileNotFolder(chosen)) return std::optional<fs::path>{};
    return std::optional<fs::path>{chosen};
  }

  for (const auto& folder : cli_search_folders(environment)) {
    fs::path candidate = folder / name;
    // Folders usually pass the X_OK test too, so the file test has to stand beside it.
    if (isFileNotFolder(candidate) && ::access(candidate.c_str(), X_OK) == 0) return std::optional<fs::path>{candidate};
  }
  return std::optional<fs::path>{};
}

}  // namespace verdalin::ai_cli
