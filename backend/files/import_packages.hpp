#pragma once
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/json.hpp"

namespace verdalin::files {

/// A package unpacked into a fresh import folder in the temporary folder.
struct ImportPackage {
  std::string dir;
  std::string kind;
  /// Paths relative to `dir`, "/" between their components.
  std::vector<std::string> files;
};

void to_json(platform::Json& out, const ImportPackage& package);

/// Unpacks a zip or gzip package into a new private "verdalin-import-<id>" folder
/// in `tempFolder`; on failure the folder is removed again.
std::expected<ImportPackage, std::string> unpack_import(const std::filesystem::path& tempFolder,
                                                        const std::string& path);

/// Removes an import folder made by `unpack_import`, and nothing else.
std::expected<void, std::string> discard_import(const std::filesystem::path& tempFolder, const std::string& dir);

/// Removes the import folders in `tempFolder` last changed an hour ago or earlier.
void sweep_stale_imports(const std::filesystem::path& tempFolder);

}  // namespace verdalin::files
