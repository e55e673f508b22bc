#pragma once
#include <cstdint>
#include <expected>
#include <string>

#include "trees.hpp"

namespace verdalin::db {

/// Copies the open tree's database into `destPath` with SQLite's online backup.
std::expected<void, std::string> backup_tree(Trees& trees, const std::string& tree, const std::string& destPath);

/// Puts a backup copy in place of the database of a tree that is not open.
std::expected<void, std::string> restore_backup(Trees& trees, const std::string& treePath,
                                                const std::string& backupPath);

/// Deletes the oldest "<prefix>….sqlite" copies in the tree's "backups" folder
/// beyond the newest `keep`; answers how many were deleted.
std::expected<std::uint64_t, std::string> prune_backups(const std::string& treePath, const std::string& prefix,
                                                        std::uint64_t keep);

}  // namespace verdalin::db
