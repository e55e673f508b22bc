#include <cstring>

#include "db_error.hpp"
#include "page_sql_rules.hpp"
#include "platform/core/utf8.hpp"
#include "trees.hpp"

namespace verdalin::db {
namespace {

/// Connection settings the page's SQL could reach but has no use for: extension
/// loading, the FTS3 tokenizer function (it hands out and takes addresses), and
/// writes that defensive mode refuses (the raw schema, shadow tables, journal off).
std::expected<void, std::string> sealOff(sqlite3* connection, SqlAuthority* authority) {
  sqlite3_limit(connection, SQLITE_LIMIT_ATTACHED, 0);
  const std::pair<int, int> kSettings[] = {
      {SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0},
      {SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0},
      {SQLITE_DBCONFIG_DEFENSIVE, 1},
  };
  for (auto [setting, value] : kSettings)
    if (sqlite3_db_config(connection, setting, value, nullptr) != SQLITE_OK)
      return std::unexpected(lastError(connection));
  if (sqlite3_set_authorizer(connection, authorizePageSql, authority) != SQLITE_OK)
    return std::unexpected(lastError(connection));
  return {};
}

/// Applied before the authorizer is in place: the page may not change these.
std::expected<void, std::string> applyPragmas(sqlite3* connection) {
  constexpr const char* kPragmas[] = {
      "PRAGMA journal_mode = 'WAL'",
      "PRAGMA foreign_keys = 'ON'",
      "PRAGMA synchronous = 'NORMAL'",
      "PRAGMA busy_timeout = 5000",
      // Lists and checks of a large tree walk its indexes again and again; with the
      // default 2 MB cache each walk would read most pages from the file anew.
      "PRAGMA cache_size = -65536",
      "PRAGMA temp_store = MEMORY",
      // Reading pages through a mapping saves a system call and a copy per page; an
      // index built over a large tree reads every page of its table.
      "PRAGMA mmap_size = 1073741824",
  };
  for (const char* pragma : kPragmas)
    if (sqlite3_exec(connection, pragma, nullptr, nullptr, nullptr) != SQLITE_OK)
      return std::unexpected(lastError(connection));
  return {};
}

std::optional<FileIdentity> identityOf(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino};
}

}  // namespace

std::expected<TreeConnection, std::string> TreeConnection::open(const std::filesystem::path& file, bool created) {
  auto connection = openDatabase(file);
  if (!connection) return std::unexpected(connection.error());
  if (auto applied = applyPragmas(connection->get()); !applied) return std::unexpected(applied.error());
  auto authority = std::make_unique<SqlAuthority>();
  if (auto sealed = sealOff(connection->get(), authority.get()); !sealed) return std::unexpected(sealed.error());
  // The pragmas above wrote the file, so it exists now.
  auto identity = identityOf(file);
  if (!identity) return std::unexpected(ioError(std::error_code(errno, std::generic_category())));
  return TreeConnection(std::move(*connection), std::move(authority), *identity, created);
}

std::optional<std::filesystem::path> TreeConnection::mainFile() const {
  const char* name = sqlite3_db_filename(connection_.get(), "main");
  if (name == nullptr || *name == '\0' || !platform::isValidUtf8(name)) return std::nullopt;
  return std::filesystem::path(name);
}

std::expected<void, std::string> TreeConnection::control(const char* sql) {
  if (auto answer = controlAnswer(sql); !answer) return std::unexpected(answer.error());
  return {};
}

std::expected<std::string, std::string> TreeConnection::controlAnswer(const char* sql) {
  std::string answer;
  auto takeFirst = [](void* out, int columns, char** values, char**) {
    if (columns > 0 && values[0] != nullptr) *static_cast<std::string*>(out) = values[0];
    return 0;
  };
  authority_->ownStatement = true;
  int code = sqlite3_exec(connection_.get(), sql, takeFirst, &answer, nullptr);
  authority_->ownStatement = false;
  if (code != SQLITE_OK) return std::unexpected(lastError(connection_.get()));
  return answer;
}

std::expected<bool, std::string> TreeConnection::beginBulkFill() {
  if (!created_ || bulkFilling_) return false;
  // SQLite leaves the log only when no other connection has the file open; it
  // answers the mode it is in, or fails, when it cannot.
  auto mode = controlAnswer("PRAGMA journal_mode = 'TRUNCATE'");
  if (!mode || *mode != "truncate") return false;
  bulkFilling_ = true;
  if (auto unsynced = control("PRAGMA synchronous = 'OFF'"); !unsynced) {
    (void)endBulkFill();
    return std::unexpected(unsynced.error());
  }
  return true;
}

std::expected<void, std::string> TreeConnection::endBulkFill() {
  if (!bulkFilling_) return {};
  bulkFilling_ = false;
  // Durable first: should the log not come back, the rollback journal still waits for the disk.
  if (auto synced = control("PRAGMA synchronous = 'NORMAL'"); !synced) return std::unexpected(synced.error());
  auto mode = controlAnswer("PRAGMA journal_mode = 'WAL'");
  if (!mode) return std::unexpected(mode.error());
  if (*mode != "wal") return std::unexpected(sqliteError("the tree could not go back to its write-ahead log"));
  // The fill's commits did not wait for the disk: the import counts as done only once it is there.
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(connection_.get(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
      file == nullptr || file->pMethods == nullptr || file->pMethods->xSync(file, SQLITE_SYNC_FULL) != SQLITE_OK)
    return std::unexpected(sqliteError("the tree could not be written to disk"));
  return {};
}

std::expected<void, std::string> TreeConnection::checkStillInPlace() const {
  const char* name = sqlite3_db_filename(connection_.get(), "main");
  if (name == nullptr || *name == '\0') return {};
  auto now = identityOf(name);
  if (!now || now->device != identity_.device || now->inode != identity_.inode)
    return std::unexpected(std::string("io error: the tree's file was removed or moved while open"));
  return {};
}

}  // namespace verdalin::db
