#pragma once
#include <filesystem>
#include <optional>

namespace verdalin::platform {

/// The per-user folders the program works in, resolved the XDG way.
struct KnownFolders {
  std::filesystem::path home;
  /// Roaming application data: $XDG_DATA_HOME/<identifier>.
  std::filesystem::path appData;
  /// Local application data: $XDG_STATE_HOME/<identifier>.
  std::filesystem::path appLocalData;
  std::filesystem::path appConfig;
  std::filesystem::path appCache;
  std::filesystem::path appLog;
  std::filesystem::path documents;
  std::filesystem::path temp;
};

/// Resolves the folders from the environment; nothing when no home folder is known.
std::optional<KnownFolders> resolveKnownFolders(const char* identifier);

}  // namespace verdalin::platform
