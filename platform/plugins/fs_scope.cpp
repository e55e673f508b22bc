/*
 * Decides whether a path lies within the granted file scope. Each rule is expanded from its folder
 * variable to a resolved folder, and the requested path is resolved in the same way, so both sides
 * are compared as real places. `fsScopeAllows` looks upwards, asking whether a rule covers the
 * path; `fsScopeDeniesWithin` looks downwards, asking whether the path contains a denied folder. A
 * rule that cannot be expanded matches nothing.
 */
#include "fs_scope.hpp"

#include <algorithm>
#include <optional>

namespace verdalin::platform {
namespace {

struct FolderPattern {
  std::filesystem::path folder;
  bool below = false;
};

std::optional<FolderPattern> expand(const Json& value, const KnownFolders& folders) {
  if (!value.is_object() || !value.contains("path") || !value["path"].is_string()) return std::nullopt;
  std::string pattern = value["path"].get<std::string>();
  FolderPattern out;
  if (pattern.ends_with("/**")) {
    out.below = true;
    pattern.resize(pattern.size() - 3);
  }
  const std::pair<std::string_view, const std::filesystem::path*> variables[] = {
      {"$APPLOCALDATA", &folders.appLocalData}, {"$APPDATA", &folders.appData}, {"$APPCONFIG", &folders.appConfig},
      {"$APPCACHE", &folders.appCache},         {"$APPLOG", &folders.appLog},   {"$HOME", &folders.home}};
  for (const auto& [name, folder] : variables) {
    if (!pattern.starts_with(name)) continue;
    auto rest = std::string_view(pattern).substr(name.size());
    // The variable must end where the name ends. "$HOMEPAGE/x" starts with "$HOME", but its rest
    // "PAGE/x" has no leading slash, so it is not taken for the home folder.
    if (!rest.empty() && rest.front() != '/') continue;
    if (folder->empty()) return std::nullopt;
    // Resolved as the requested path is, so a home or data folder reached through a
    // link still compares equal.
    auto joined = *folder / std::filesystem::path(rest).relative_path();
    std::error_code error;
    out.folder = std::filesystem::weakly_canonical(joined, error);
    if (error) out.folder = joined.lexically_normal();
    // A bare variable joins an empty rest, which can leave a trailing slash and with it an empty
    // last component that would spoil the comparison.
    if (out.folder.has_filename() == false) out.folder = out.folder.parent_path();
    return out;
  }
  return std::nullopt;
}

bool matches(const FolderPattern& pattern, const std::filesystem::path& path) {
  if (path == pattern.folder) return true;
  if (!pattern.below) return false;
  // Compares whole components, so "/a/bc" does not lie below "/a/b". The path must still have
  // components left when the folder's run out.
  auto [patternEnd, pathAt] = std::mismatch(pattern.folder.begin(), pattern.folder.end(), path.begin(), path.end());
  return patternEnd == pattern.folder.end() && pathAt != path.end();
}

/// True when `inner` is `outer` or lies below it, component by component.
bool within(const std::filesystem::path& outer, const std::filesystem::path& inner) {
  return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

bool anyMatches(const std::vector<Json>& values, const KnownFolders& folders, const std::filesystem::path& path) {
  return std::any_of(values.begin(), values.end(), [&](const Json& value) {
    auto pattern = expand(value, folders);
    return pattern && matches(*pattern, path);
  });
}

}  // namespace

bool fsScopeAllows(const ResolvedScope& scope, const KnownFolders& folders, const std::filesystem::path& path) {
  // Resolving a relative path would make the answer depend on the working directory.
  if (!path.is_absolute()) return false;
  std::error_code error;
  // The part that exists is resolved through its links and the rest is only normalised, so a file
  // about to be created can be checked as well.
  auto resolved = std::filesystem::weakly_canonical(path, error);
  if (error) return false;
  // A deny match outweighs any allow match, and an empty allow list admits nothing.
  return anyMatches(scope.allow, folders, resolved) && !anyMatches(scope.deny, folders, resolved);
}

bool fsScopeDeniesWithin(const ResolvedScope& scope, const KnownFolders& folders, const std::filesystem::path& path) {
  std::error_code error;
  auto resolved = std::filesystem::weakly_canonical(path, error);
  // A path that cannot be resolved counts as holding something denied, so the move or removal is
  // refused.
  if (error) return true;
  return std::any_of(scope.deny.begin(), scope.deny.end(), [&](const Json& value) {
    auto pattern = expand(value, folders);
    return pattern && within(resolved, pattern->folder);
  });
}

}  // namespace verdalin::platform
