#include "known_folders.hpp"

#include <cstdlib>
#include <fstream>
#include <string>

namespace verdalin::platform {
namespace {

std::optional<std::filesystem::path> absoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  std::filesystem::path path(value);
  // Relative XDG values are invalid and must be ignored.
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

/// The Documents folder from user-dirs.dirs (XDG_DOCUMENTS_DIR="$HOME/Documents").
std::filesystem::path documentsFolder(const std::filesystem::path& home, const std::filesystem::path& configHome) {
  if (auto direct = absoluteEnv("XDG_DOCUMENTS_DIR")) return *direct;
  std::ifstream dirs(configHome / "user-dirs.dirs");
  std::string line;
  while (std::getline(dirs, line)) {
    constexpr std::string_view key = "XDG_DOCUMENTS_DIR=\"";
    if (!line.starts_with(key) || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    if (value.starts_with("$HOME")) return home / std::filesystem::path(value.substr(5)).relative_path();
    if (std::filesystem::path(value).is_absolute()) return value;
  }
  return home / "Documents";
}

/// The folder of the running program's file, as the kernel knows it.
std::filesystem::path programFolder() {
  std::error_code error;
  auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program.parent_path();
}

}  // namespace

std::optional<KnownFolders> resolveKnownFolders(const char* identifier) {
  auto home = absoluteEnv("HOME");
  if (!home) return std::nullopt;
  auto dataHome = absoluteEnv("XDG_DATA_HOME").value_or(*home / ".local/share");
  auto stateHome = absoluteEnv("XDG_STATE_HOME").value_or(*home / ".local/state");
  auto configHome = absoluteEnv("XDG_CONFIG_HOME").value_or(*home / ".config");
  auto cacheHome = absoluteEnv("XDG_CACHE_HOME").value_or(*home / ".cache");
  KnownFolders folders;
  folders.home = *home;
  folders.appData = dataHome / identifier;
  folders.appLocalData = stateHome / identifier;
  folders.appConfig = configHome / identifier;
  folders.appCache = cacheHome / identifier;
  folders.appLog = folders.appLocalData / "logs";
  folders.documents = documentsFolder(*home, configHome);
  folders.temp = absoluteEnv("TMPDIR").value_or("/tmp");
  folders.resources = programFolder();
  return folders;
}

}  // namespace verdalin::platform
