#include "tree_registry.hpp"

#include "backups.hpp"
#include "db_error.hpp"
#include "platform/core/checked_open.hpp"
#include "platform/core/file_io.hpp"
#include "platform/core/user_path.hpp"
#include "record_id.hpp"

namespace verdalin::db {
namespace {

namespace fs = std::filesystem;

std::string registerTree(Trees& trees, TreeConnection connection) {
  auto id = newRecordId();
  std::lock_guard guard(trees.lock);
  trees.open.emplace(id, std::make_shared<OpenTree>(std::move(connection)));
  return id;
}

std::expected<std::string, std::string> openAndRegister(Trees& trees, const fs::path& file, bool created) {
  auto connection = TreeConnection::open(file, created);
  if (!connection) return std::unexpected(connection.error());
  return registerTree(trees, std::move(*connection));
}

/// Lets the page load the files of the tree's "media" folder through the asset protocol.
void allowTreeMedia(platform::App& app, const std::string& path) {
  fs::path folder(path);
  std::error_code error;
  if (!fs::is_directory(folder, error) && folder.has_parent_path()) folder = folder.parent_path();
  app.assetScope().allowFolder(folder / "media");
}

// SQLite opens the database through the descriptor that was checked, never by
// the name again: the name could lead elsewhere by now.

std::expected<std::string, std::string> createTreeDb(Trees& trees, const std::string& path) {
  auto file = fs::path(path) / "tree.sqlite";
  std::error_code error;
  if (fs::exists(fs::symlink_status(file, error))) return std::unexpected(path + " already contains a tree");
  if (auto made = platform::makeFolders(fs::path(path) / "media"); !made) return std::unexpected(made.error());
  auto created = platform::createUserFile(file);
  if (!created) return std::unexpected(created.error());
  return openAndRegister(trees, platform::descriptorPath(created->get()), true);
}

std::expected<std::string, std::string> openTreeDb(Trees& trees, const std::string& path) {
  auto file = treeDatabaseFile(path);
  std::error_code error;
  if (!fs::is_regular_file(file, error)) return std::unexpected("no tree found at " + path);
  auto opened = platform::openUserFile(file);
  if (!opened) return std::unexpected(opened.error());
  {
    // Under the lock a restore holds: a restore under way keeps its work file.
    std::lock_guard guard(trees.lock);
    removeRestoreLeftover(file);
  }
  return openAndRegister(trees, platform::descriptorPath(opened->get()), false);
}

std::expected<std::string, std::string> thenAllowMedia(platform::App& app, const std::string& path,
                                                       std::expected<std::string, std::string> id) {
  if (id) allowTreeMedia(app, path);
  return id;
}

bool sameFile(const fs::path& a, const fs::path& b) {
  std::error_code errorA, errorB;
  auto resolvedA = fs::canonical(a, errorA);
  auto resolvedB = fs::canonical(b, errorB);
  if (errorA || errorB) return a.lexically_normal() == b.lexically_normal();
  return resolvedA == resolvedB;
}

}  // namespace

fs::path treeDatabaseFile(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error) ? path / "tree.sqlite" : path;
}

std::expected<std::string, std::string> create_tree(platform::App& app, Trees& trees, const std::string& path) {
  if (auto allowed = platform::checkUserWritePath(path); !allowed) return std::unexpected(allowed.error());
  return thenAllowMedia(app, path, createTreeDb(trees, path));
}

std::expected<std::string, std::string> open_tree(platform::App& app, Trees& trees, const std::string& path) {
  if (auto allowed = platform::checkUserPath(path); !allowed) return std::unexpected(allowed.error());
  return thenAllowMedia(app, path, openTreeDb(trees, path));
}

std::shared_ptr<OpenTree> findTree(Trees& trees, const std::string& id) {
  std::lock_guard guard(trees.lock);
  auto found = trees.open.find(id);
  return found == trees.open.end() ? nullptr : found->second;
}

std::expected<void, std::string> close_tree(Trees& trees, const std::string& id) {
  std::shared_ptr<OpenTree> tree;
  {
    std::lock_guard guard(trees.lock);
    auto found = trees.open.find(id);
    if (found == trees.open.end()) return std::unexpected(unknownTree(id));
    tree = std::move(found->second);
    trees.open.erase(found);
  }
  // A running statement of the page's sees the flag at its next check and stops. Not
  // sqlite3_interrupt: its mark outlasts the statement, and the checkpoint of the close
  // would give up on it and leave the log files behind.
  tree->closing = true;
  std::lock_guard guard(tree->lock);
  // A fill cut short by the close still leaves the file on disk and in its usual mode.
  (void)tree->connection->endBulkFill();
  // No reader may outlive the close: the file may be restored or removed next.
  if (const auto& readers = tree->connection->readers()) readers->pause();
  tree->connection.reset();
  return {};
}

bool isFileOpenLocked(const Trees& trees, const fs::path& file) {
  for (const auto& [id, tree] : trees.open)
    if (tree->file && sameFile(*tree->file, file)) return true;
  return false;
}

bool is_tree_open(Trees& trees, const fs::path& path) {
  std::error_code error;
  auto target = fs::canonical(treeDatabaseFile(path), error);
  if (error) return false;
  std::lock_guard guard(trees.lock);
  return isFileOpenLocked(trees, target);
}

}  // namespace verdalin::db
