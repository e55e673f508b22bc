#include "user_path.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <filesystem>
#include <vector>

#include "ascii.hpp"

namespace verdalin::platform {
namespace {

namespace fs = std::filesystem;

/// Names that refuse a path wherever they stand as a whole component.
constexpr std::array<std::string_view, 34> kRefusedNames = {
    ".ssh",         ".aws",          ".kube",         ".gnupg",       ".netrc",         ".npmrc",
    ".zshrc",       ".docker",       ".config",       ".zshenv",      ".zlogin",        ".bashrc",
    ".zprofile",    "keychains",     ".gitconfig",    ".git-credentials", ".zsh_sessions", ".zsh_history",
    ".bash_profile", ".bash_login",  ".bash_logout",  ".bash_history", ".zlogout",       ".profile",
    "launchagents",
    // Browser and mail profiles, and the NSS key store, of Linux desktops.
    ".mozilla",     ".thunderbird",  ".pki",
    // The logins of Claude Code and Codex, and the folders the back end runs programs
    // from: a page that could write there could choose what runs.
    ".claude",      ".codex",        ".nvm",          ".volta",       ".bun",           ".npm-global",
};

/// Runs of components that refuse a path wherever they stand.
const std::array<std::vector<std::string_view>, 9> kRefusedRuns = {{
    {".local", "share", "keyrings"},
    {".local", "bin"},
    {".local", "share", "claude"},
    {"n", "bin"},
    // Browser profiles kept by Flatpak and Snap apps, and by GNOME Web.
    {".var", "app"},
    {".local", "share", "epiphany"},
    {"snap", "firefox"},
    {"snap", "chromium"},
    {"snap", "brave"},
}};

/// System folders, refused with everything below them.
const std::array<std::vector<std::string_view>, 14> kRefusedRoots = {{
    {"etc"}, {"private", "etc"}, {"bin"}, {"sbin"}, {"usr"}, {"system"}, {"library"},
    {"dev"}, {"proc"}, {"sys"}, {"var", "db"}, {"private", "var", "db"}, {"boot"}, {"root"},
}};

/// How many links one check follows before it gives up resolving.
constexpr int kLinkHops = 40;

/// The normal components, or nothing when a ".." step is present.
std::optional<std::vector<std::string>> normalComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    auto end = std::min(path.find('/', start), path.size());
    auto part = path.substr(start, end - start);
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") parts.emplace_back(part);
    start = end + 1;
  }
  return parts;
}

template <class Run>
bool startsWith(const std::vector<std::string>& parts, const Run& run, std::size_t at) {
  if (parts.size() < at || parts.size() - at < run.size()) return false;
  return std::equal(run.begin(), run.end(), parts.begin() + static_cast<std::ptrdiff_t>(at));
}

bool holdsRun(const std::vector<std::string>& parts, const std::vector<std::string_view>& run) {
  for (std::size_t at = 0; at < parts.size(); ++at)
    if (startsWith(parts, run, at)) return true;
  return false;
}

/// The path with every link resolved, through its deepest existing ancestor; a
/// dangling link is followed to where it points.
fs::path resolved(const fs::path& given) {
  fs::path current = given;
  std::vector<fs::path> leftOver;
  for (int hops = 0; hops <= kLinkHops;) {
    std::error_code error;
    auto canonical = fs::canonical(current, error);
    if (!error) {
      for (auto name = leftOver.rbegin(); name != leftOver.rend(); ++name) canonical /= *name;
      return canonical;
    }
    if (fs::is_symlink(fs::symlink_status(current, error))) {
      auto target = fs::read_symlink(current, error);
      if (!error) {
        current = target.is_absolute() ? target : current.parent_path() / target;
        ++hops;
        continue;
      }
    }
    if (!current.has_parent_path() || !current.has_filename() || current.parent_path() == current) return given;
    leftOver.push_back(current.filename());
    current = current.parent_path();
  }
  return given;
}

std::string refusal(std::string_view path) { return "not an allowed path: " + std::string(path); }

/// The write places as given, for paths as written, and as the file system resolves
/// them, for resolved paths: a home folder reached through a link has two spellings.
struct PlacesInForce {
  WritePlaces given;
  WritePlaces resolved;
};

fs::path resolvedFolder(const fs::path& folder) {
  std::error_code error;
  auto real = fs::weakly_canonical(folder, error);
  return error ? folder : real;
}

PlacesInForce inForce(const WritePlaces& places) {
  PlacesInForce both{places, {resolvedFolder(places.home), {}}};
  for (const auto& folder : places.ownFolders) both.resolved.ownFolders.push_back(resolvedFolder(folder));
  return both;
}

WritePlaces environmentPlaces() {
  const char* home = std::getenv("HOME");
  std::error_code error;
  auto temp = fs::temp_directory_path(error);
  WritePlaces places;
  if (home != nullptr && fs::path(home).is_absolute()) places.home = home;
  if (!error) places.ownFolders.push_back(temp);
  return places;
}

std::mutex placesLock;

PlacesInForce& placesInForce() {
  static PlacesInForce places = inForce(environmentPlaces());
  return places;
}

PlacesInForce currentPlaces() {
  std::lock_guard guard(placesLock);
  return placesInForce();
}

}  // namespace

bool isSensitivePath(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) return true;
  auto lower = lowerAscii(path);
  if (!lower.starts_with('/')) return true;
  auto parts = normalComponents(lower);
  if (!parts) return true;
  for (const auto& part : *parts)
    if (std::find(kRefusedNames.begin(), kRefusedNames.end(), part) != kRefusedNames.end()) return true;
  for (const auto& run : kRefusedRuns)
    if (holdsRun(*parts, run)) return true;
  for (const auto& root : kRefusedRoots)
    if (startsWith(*parts, root, 0)) return true;
  return parts->size() >= 3 && (*parts)[0] == "users" && (*parts)[2] == "library";
}

std::expected<void, std::string> checkUserPath(std::string_view path) {
  if (isSensitivePath(path)) return std::unexpected(refusal(path));
  if (isSensitivePath(resolved(fs::path(path)).string())) return std::unexpected(refusal(path));
  return {};
}

bool isPlantingPath(std::string_view path, const WritePlaces& places) {
  auto parts = normalComponents(path);
  auto home = normalComponents(places.home.string());
  if (!parts) return true;
  if (places.home.empty() || !home || !startsWith(*parts, *home, 0)) return false;
  bool hidden = std::any_of(parts->begin() + static_cast<std::ptrdiff_t>(home->size()), parts->end(),
                            [](const std::string& part) { return part.starts_with('.'); });
  if (!hidden) return false;
  for (const auto& own : places.ownFolders) {
    auto folder = normalComponents(own.string());
    // A temporary folder that holds the home folder does not free the home folder.
    if (own.empty() || !folder || !startsWith(*folder, *home, 0)) continue;
    if (startsWith(*parts, *folder, 0) || startsWith(*folder, *parts, 0)) return false;
  }
  return true;
}

void setWritePlaces(const WritePlaces& places) {
  auto both = inForce(places);
  std::lock_guard guard(placesLock);
  placesInForce() = std::move(both);
}

std::expected<void, std::string> checkUserWritePath(std::string_view path) {
  auto places = currentPlaces();
  if (isSensitivePath(path) || isPlantingPath(path, places.given)) return std::unexpected(refusal(path));
  auto real = resolved(fs::path(path)).string();
  if (isSensitivePath(real) || isPlantingPath(real, places.resolved)) return std::unexpected(refusal(path));
  return {};
}

}  // namespace verdalin::platform
