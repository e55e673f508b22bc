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
  /// The folder the program's resource files are installed in: the program's own
  /// folder, whose "resources" holds the maps and the gazetteer; empty when unknown.
  std::filesystem::path resources;
};

/// Resolves the folders from the environment; nothing when no home folder is known.
std::optional<KnownFolders> resolveKnownFolders(const char* identifier);

}  // namespace verdalin::platform
