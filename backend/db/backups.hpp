#pragma once
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

#include "trees.hpp"

namespace verdalin::db {

/// Where a restore copies the backup before it takes the database's place.
std::filesystem::path restoreWorkFile(const std::filesystem::path& database);

/// Removes what a restore of `database` that was cut short left behind.
void removeRestoreLeftover(const std::filesystem::path& database);

/// Copies the open tree's database into `destPath` with SQLite's online backup.
std::expected<void, std::string> backup_tree(Trees& trees, const std::string& tree, const std::string& destPath);

/// Puts a backup copy in place of the database of a tree that is not open; a file
/// that is not a tree with its schema version is refused.
std::expected<void, std::string> restore_backup(Trees& trees, const std::string& treePath,
                                                const std::string& backupPath);

/// Deletes the oldest "<prefix>….sqlite" copies in the tree's "backups" folder
/// beyond the newest `keep`; answers how many were deleted. Copies of the prefix that
/// were cut short are removed and not counted.
std::expected<std::uint64_t, std::string> prune_backups(const std::string& treePath, const std::string& prefix,
                                                        std::uint64_t keep);

}  // namespace verdalin::db
