#include "backups.hpp"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "db_error.hpp"
#include "platform/core/checked_open.hpp"
#include "platform/core/error_kind.hpp"
#include "platform/core/file_io.hpp"
#include "platform/core/user_path.hpp"
#include "platform/core/utf8.hpp"
#include "tree_registry.hpp"

namespace verdalin::db {
namespace {

namespace fs = std::filesystem;

/// Pages copied per step of an online backup.
constexpr int kBackupPagesPerStep = 256;

/// Copies the database into `target`, step by step.
std::expected<void, std::string> stepBackup(sqlite3* source, sqlite3* target) {
  BackupHandle backup(sqlite3_backup_init(target, "main", source, "main"));
  if (!backup) return std::unexpected(lastError(target));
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
    return std::unexpected(lastError(target));
  }
  backup.reset();
  if (sqlite3_errcode(target) != SQLITE_OK) return std::unexpected(lastError(target));
  return {};
}

/// The copy is made under a temporary name and takes its own only once whole and on
/// disk: a copy cut short never looks like a backup. SQLite writes through the
/// descriptor that was checked, never by the name again.
std::expected<void, std::string> copyDatabase(sqlite3* source, const fs::path& destination) {
  if (destination.has_parent_path())
    if (auto made = platform::makeFolders(destination.parent_path()); !made) return std::unexpected(made.error());
  auto copy = platform::beginUserFile(destination);
  if (!copy) return std::unexpected(copy.error());
  {
    auto target = openDatabase(platform::descriptorPath(copy->descriptor()));
    if (!target) return std::unexpected(target.error());
    if (auto copied = stepBackup(source, target->get()); !copied) return copied;
    // Closed before the rename: the copy's journal is gone and its last pages written.
  }
  if (auto committed = copy->commit(); !committed) return std::unexpected("io error: " + committed.error());
  return {};
}

/// Whether the file is a tree the front end made: a database whose `meta` table
/// names its schema version, a whole number from 1, as the front end reads it.
bool isTree(const fs::path& file) {
  auto connection = openDatabase(file);
  if (!connection) return false;
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v2(connection->get(), "SELECT trim(value) FROM meta WHERE key = 'schema_version'", -1, &raw, nullptr);
  StatementHandle statement(raw);
  if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) return false;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
  std::string_view version = text != nullptr ? text : "";
  return !version.empty() && version.find_first_not_of("0123456789") == std::string_view::npos &&
         version.find_first_not_of('0') != std::string_view::npos;
}

std::expected<void, std::string> putBack(const fs::path& backup, const fs::path& database) {
  std::error_code error;
  auto work = restoreWorkFile(database);
  // The copy is judged, not the backup: the file put in place is the one that was looked at.
  auto copied = platform::copyUserFile(backup, work);
  if (copied && !isTree(work))
    copied = std::unexpected(platform::errorText(platform::ErrorKind::File,
                                                 "backup " + backup.string() + " is not a tree of a known schema version"));
  if (!copied) {
    removeRestoreLeftover(database);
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

fs::path restoreWorkFile(const fs::path& database) { return database.string() + ".restore"; }

void removeRestoreLeftover(const fs::path& database) {
  std::error_code ignored;
  auto work = restoreWorkFile(database);
  for (const char* side : {"", "-journal", "-wal", "-shm"}) fs::remove(work.string() + side, ignored);
}

std::expected<void, std::string> backup_tree(Trees& trees, const std::string& tree, const std::string& destPath) {
  if (auto allowed = platform::checkUserWritePath(destPath); !allowed) return std::unexpected(allowed.error());
  return withTree(trees, tree, [&](TreeConnection& connection) { return copyDatabase(connection.handle(), destPath); });
}

std::expected<void, std::string> restore_backup(Trees& trees, const std::string& treePath,
                                                const std::string& backupPath) {
  if (auto allowed = platform::checkUserWritePath(treePath); !allowed) return std::unexpected(allowed.error());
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
    if (!platform::isValidUtf8(name) || !name.starts_with(prefix)) continue;
    // A copy cut short, under its temporary name, or the journal beside it.
    std::error_code ignored;
    if (name.find(".sqlite.tmp-") != std::string::npos) fs::remove(entry->path(), ignored);
    else if (name.size() >= 7 && name.ends_with(".sqlite")) counted.push_back(entry->path());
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
