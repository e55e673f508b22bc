#include <cstring>

#include "connection_settings.hpp"
#include "db_error.hpp"
#include "page_sql_rules.hpp"
#include "platform/core/utf8.hpp"
#include "trees.hpp"

namespace verdalin::db {
namespace {

std::optional<FileIdentity> identityOf(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino};
}

}  // namespace

std::expected<TreeConnection, std::string> TreeConnection::open(const std::filesystem::path& file, bool created) {
  auto connection = openDatabase(file);
  if (!connection) return std::unexpected(connection.error());
  if (auto applied = applyWritingSettings(connection->get()); !applied) return std::unexpected(applied.error());
  auto authority = std::make_unique<SqlAuthority>();
  if (auto sealed = sealOff(connection->get(), authority.get()); !sealed) return std::unexpected(sealed.error());
  // The pragmas above wrote the file, so it exists now.
  auto identity = identityOf(file);
  if (!identity) return std::unexpected(ioError(std::error_code(errno, std::generic_category())));
  return TreeConnection(std::move(*connection), std::move(authority), *identity, created);
}

TreeConnection::TreeConnection(ConnectionHandle connection, std::unique_ptr<SqlAuthority> authority,
                               FileIdentity identity, bool created)
    : authority_(std::move(authority)), connection_(std::move(connection)), identity_(identity), created_(created) {
  if (auto file = mainFile()) readers_ = std::make_shared<TreeReaders>(*file, identity_);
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
  // answers the mode it is in, or fails, when it cannot. Readers in a rollback
  // journal would hold the writer up, so they stay closed until the log is back.
  if (readers_) readers_->pause();
  auto mode = controlAnswer("PRAGMA journal_mode = 'TRUNCATE'");
  if (!mode || *mode != "truncate") {
    if (readers_) readers_->resume();
    return false;
  }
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
  if (readers_) readers_->resume();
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
