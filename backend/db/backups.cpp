#include "backups.hpp"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "db_error.hpp"
#include "platform/core/checked_open.hpp"
#include "platform/core/file_io.hpp"
#include "platform/core/user_path.hpp"
#include "platform/core/utf8.hpp"
#include "tree_registry.hpp"

namespace verdalin::db {
namespace {

namespace fs = std::filesystem;

/// Pages copied per step of an online backup.
constexpr int kBackupPagesPerStep = 256;

std::expected<void, std::string> copyDatabase(sqlite3* source, const fs::path& destination) {
  if (destination.has_parent_path())
    if (auto made = platform::makeFolders(destination.parent_path()); !made) return std::unexpected(made.error());
  // SQLite writes through the descriptor that was checked, never by the name again.
  auto checked = platform::openUserFileToWrite(destination);
  if (!checked) return std::unexpected(checked.error());
  auto target = openDatabase(platform::descriptorPath(checked->get()));
  if (!target) return std::unexpected(target.error());
  BackupHandle backup(sqlite3_backup_init(target->get(), "main", source, "main"));
  if (!backup) return std::unexpected(lastError(target->get()));
  auto lastProgress = std::chrono::steady_clock::now();
  for (;;) {
    int code = sqlite3_backup_step(backup.get(), kBackupPagesPerStep);
    if (code == SQLITE_DONE) break;
    if (code == SQLITE_OK) lastProgress = std::chrono::steady_clock::now();
    bool waiting = code == SQLITE_BUSY || code == SQLITE_LOCKED;
    // A lock that never goes away must not keep every tree waiting for ever.
    if (waiting && std::chrono::steady_clock::now() - lastProgress > std::chrono::milliseconds(kBusyTimeoutMs))
      return std::unexpected(sqliteError(sqlite3_errstr(code)));
    if (code == SQLITE_OK || waiting) {
      std::this_thread::yield();
      continue;
    }
    // The step's failure is reported on the destination once the backup is finished.
    backup.reset();
    return std::unexpected(lastError(target->get()));
  }
  backup.reset();
  if (sqlite3_errcode(target->get()) != SQLITE_OK) return std::unexpected(lastError(target->get()));
  return {};
}

std::expected<void, std::string> putBack(const fs::path& backup, const fs::path& database) {
  std::error_code error;
  auto work = fs::path(database.string() + ".restore");
  if (auto copied = platform::copyUserFile(backup, work); !copied) {
    std::error_code ignored;
    fs::remove(work, ignored);
    return std::unexpected(copied.error());
  }
  // A rollback journal left by a bulk fill that was cut short belongs to the file
  // being replaced: played back over the copy, it would damage it.
  for (const char* side : {"-wal", "-shm", "-journal"}) {
    auto file = fs::path(database.string() + side);
    if (!fs::exists(fs::symlink_status(file, error))) continue;
    fs::remove(file, error);
    if (error) return std::unexpected(ioError(error));
  }
  fs::rename(work, database, error);
  if (error) return std::unexpected(ioError(error));
  return {};
}

}  // namespace

std::expected<void, std::string> backup_tree(Trees& trees, const std::string& tree, const std::string& destPath) {
  if (auto allowed = platform::checkUserPath(destPath); !allowed) return std::unexpected(allowed.error());
  return withTree(trees, tree, [&](TreeConnection& connection) { return copyDatabase(connection.handle(), destPath); });
}

std::expected<void, std::string> restore_backup(Trees& trees, const std::string& treePath,
                                                const std::string& backupPath) {
  if (auto allowed = platform::checkUserPath(treePath); !allowed) return std::unexpected(allowed.error());
  if (auto allowed = platform::checkUserPath(backupPath); !allowed) return std::unexpected(allowed.error());
  auto database = treeDatabaseFile(treePath);
  std::error_code error;
  if (!fs::is_regular_file(backupPath, error)) return std::unexpected("backup " + backupPath + " not found");
  std::lock_guard guard(trees.lock);
  if (isFileOpenLocked(trees, database)) return std::unexpected("tree is still open");
  return putBack(backupPath, database);
}

std::expected<std::uint64_t, std::string> prune_backups(const std::string& treePath, const std::string& prefix,
                                                        std::uint64_t keep) {
  if (auto allowed = platform::checkUserPath(treePath); !allowed) return std::unexpected(allowed.error());
  auto folder = fs::path(treePath) / "backups";
  std::error_code error;
  if (!fs::is_directory(folder, error)) return 0;
  fs::directory_iterator listing(folder, error);
  if (error) return std::unexpected(ioError(error));

  std::vector<fs::path> counted;
  for (auto entry = listing; entry != fs::directory_iterator(); entry.increment(error)) {
    if (error) break;
    auto name = entry->path().filename().string();
    if (platform::isValidUtf8(name) && name.size() >= 7 && name.starts_with(prefix) && name.ends_with(".sqlite"))
      counted.push_back(entry->path());
  }
  std::sort(counted.begin(), counted.end());
  std::uint64_t surplus = counted.size() > keep ? counted.size() - keep : 0;
  for (std::uint64_t i = 0; i < surplus; ++i) {
    fs::remove(counted[i], error);
    if (error) return std::unexpected(ioError(error));
  }
  return surplus;
}

}  // namespace verdalin::db
