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

/// The open tree `id`; nothing when no tree is open under it.
std::shared_ptr<OpenTree> findTree(Trees& trees, const std::string& id);

/// Runs `work` on the connection of `tree`, open under `id`, with the tree's lock held
/// throughout; a tree closed meanwhile is unknown.
template <class Work>
auto withConnection(OpenTree& tree, const std::string& id, Work&& work)
    -> decltype(work(std::declval<TreeConnection&>())) {
  std::lock_guard guard(tree.lock);
  if (!tree.connection) return std::unexpected(unknownTree(id));
  return work(*tree.connection);
}

/// Runs `work` on the connection of tree `id` as `withConnection` does.
template <class Work>
auto withTree(Trees& trees, const std::string& id, Work&& work) -> decltype(work(std::declval<TreeConnection&>())) {
  auto tree = findTree(trees, id);
  if (!tree) return std::unexpected(unknownTree(id));
  return withConnection(*tree, id, std::forward<Work>(work));
}

}  // namespace verdalin::db
