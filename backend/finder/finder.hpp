#pragma once
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "backend/db/trees.hpp"
#include "finder_scan.hpp"
#include "platform/core/app.hpp"
#include "platform/core/json.hpp"

namespace verdalin::finder {

/// A tree folder or a safety copy that the scan found.
struct FinderEntry {
  std::string kind;
  std::string path;
  std::string name;
  std::string folder;
  std::uint64_t size;
  std::uint64_t modified;
};

void to_json(platform::Json& out, const FinderEntry& entry);

/// Walks the folders below `root` for tree folders and their copies, never
/// following links and within fixed depth and folder limits.
std::vector<FinderEntry> scanForTrees(const std::filesystem::path& root);

/// Scans the user's profile folder and remembers what it found.
std::expected<std::vector<FinderEntry>, std::string> finder_scan(platform::App& app, FinderScan& known);

/// Deletes one tree folder or safety copy of the last scan.
std::expected<void, std::string> finder_delete(FinderScan& known, db::Trees& trees, const std::string& path);

}  // namespace verdalin::finder
