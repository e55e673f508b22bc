#include "sqlite_handles.hpp"

#include "db_error.hpp"

namespace verdalin::db {
namespace {

/// SQLite counts every allocation under a global lock unless told not to; nothing
/// here reads those counts, and a large import makes millions of allocations.
/// Must happen before the library starts, so before the first connection.
void configureLibraryOnce() {
  static const bool configured = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
  }();
  (void)configured;
}

}  // namespace

std::expected<ConnectionHandle, std::string> openDatabase(const std::filesystem::path& file, DatabaseAccess access) {
  configureLibraryOnce();
  constexpr int kShared = SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
  const int flags = kShared | (access == DatabaseAccess::ReadOnly ? SQLITE_OPEN_READONLY
                                                                  : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  sqlite3* raw = nullptr;
  int code = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
  ConnectionHandle connection(raw);
  if (code != SQLITE_OK) {
    std::string message = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(code);
    return std::unexpected(sqliteError(message + ": " + file.string()));
  }
  sqlite3_busy_timeout(connection.get(), kBusyTimeoutMs);
  return connection;
}

std::string lastError(sqlite3* connection) { return sqliteError(sqlite3_errmsg(connection)); }

}  // namespace verdalin::db
