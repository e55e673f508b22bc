#pragma once
#include <sqlite3.h>

#include <expected>
#include <filesystem>
#include <memory>
#include <string>

namespace verdalin::db {

struct CloseConnection {
  void operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
};
using ConnectionHandle = std::unique_ptr<sqlite3, CloseConnection>;

struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

struct FinishBackup {
  void operator()(sqlite3_backup* backup) const { sqlite3_backup_finish(backup); }
};
using BackupHandle = std::unique_ptr<sqlite3_backup, FinishBackup>;

struct CloseBlob {
  void operator()(sqlite3_blob* blob) const { sqlite3_blob_close(blob); }
};
using BlobHandle = std::unique_ptr<sqlite3_blob, CloseBlob>;

/// How long SQLite keeps retrying a locked database before it reports it busy.
inline constexpr int kBusyTimeoutMs = 5000;

enum class DatabaseAccess { ReadWrite, ReadOnly };

/// Opens a database file with extended result codes and the busy timeout set; no
/// other setting is made. Read-write creates the file when missing; read-only needs it.
std::expected<ConnectionHandle, std::string> openDatabase(const std::filesystem::path& file,
                                                          DatabaseAccess access = DatabaseAccess::ReadWrite);

/// SQLite's latest message on this connection as the page receives it.
std::string lastError(sqlite3* connection);

}  // namespace verdalin::db
