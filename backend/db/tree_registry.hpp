#pragma once
#include <expected>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/core/app.hpp"
#include "db_error.hpp"
#include "trees.hpp"

namespace verdalin::db {

/// The database file of a tree: "tree.sqlite" in it when `path` is a folder, else `path` itself.
std::filesystem::path treeDatabaseFile(const std::filesystem::path& path);

/// Makes a new tree database in the folder `path` and registers it; answers its tree id.
std::expected<std::string, std::string> create_tree(platform::App& app, Trees& trees, const std::string& path);

/// Opens a tree folder or a database file under a new tree id.
std::expected<std::string, std::string> open_tree(platform::App& app, Trees& trees, const std::string& path);

std::expected<void, std::string> close_tree(Trees& trees, const std::string& id);

/// True when the database of this tree folder or file is the main file of an open connection.
bool is_tree_open(Trees& trees, const std::filesystem::path& path);

/// The same test, for a caller that holds the lock already. Paths that cannot be
/// resolved are compared as written.
bool isFileOpenLocked(const Trees& trees, const std::filesystem::path& file);

/// Runs `work` on the connection of tree `id` with the lock held throughout.
template <class Work>
auto withTree(Trees& trees, const std::string& id, Work&& work) -> decltype(work(std::declval<TreeConnection&>())) {
  std::lock_guard guard(trees.lock);
  auto found = trees.open.find(id);
  if (found == trees.open.end()) return std::unexpected(unknownTree(id));
  return work(found->second);
}

}  // namespace verdalin::db
