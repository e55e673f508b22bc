#pragma once
#include <sys/stat.h>

#include <atomic>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "page_sql_limits.hpp"
#include "page_sql_rules.hpp"
#include "sqlite_handles.hpp"
#include "tree_readers.hpp"

namespace verdalin::db {

/// One open tree database: the only owner of its SQLite handle. Its SQL cannot
/// reach other files (no ATTACH, no VACUUM INTO, no extensions), the journal or
/// the raw schema, nor control transactions; foreign keys are on.
class TreeConnection {
 public:
  /// Opens the file (creating it when missing), seals it off and applies the
  /// connection settings; nothing is left open on failure. `created`: the file was
  /// made for this connection, so nothing else holds data in it yet.
  static std::expected<TreeConnection, std::string> open(const std::filesystem::path& file, bool created);

  sqlite3* handle() const { return connection_.get(); }
  /// The main database file as SQLite reports it; nothing for an unnamed database.
  std::optional<std::filesystem::path> mainFile() const;
  /// The read-only connections beside this one; nothing for an unnamed database.
  const std::shared_ptr<TreeReaders>& readers() const { return readers_; }

  /// Runs a transaction-control statement of the connection's own, which the
  /// page's SQL may not make.
  std::expected<void, std::string> control(const char* sql);

  /// Fails when the file was removed or moved since it was opened: writes there
  /// would be lost when the connection closes.
  std::expected<void, std::string> checkStillInPlace() const;

  /// Starts filling a tree this connection created: a rollback journal without
  /// waiting for the disk, about half the writing of the write-ahead log. Answers
  /// false, changing nothing, for a tree that was opened, one already being filled,
  /// or when the log cannot be left (another connection or a read on the file).
  std::expected<bool, std::string> beginBulkFill();
  /// Puts the write-ahead log and its durability back and writes the file to disk;
  /// nothing to do when no fill is under way.
  std::expected<void, std::string> endBulkFill();

 private:
  TreeConnection(ConnectionHandle connection, std::unique_ptr<SqlAuthority> authority, FileIdentity identity,
                 bool created);
  /// A control statement that answers one value, such as the journal mode it set.
  std::expected<std::string, std::string> controlAnswer(const char* sql);
  // The authorizer points at this; it must outlive the connection.
  std::unique_ptr<SqlAuthority> authority_;
  ConnectionHandle connection_;
  FileIdentity identity_;
  std::shared_ptr<TreeReaders> readers_;
  bool created_ = false;
  bool bulkFilling_ = false;
};

/// One open tree: its connection and the lock every use of it holds.
struct OpenTree {
  explicit OpenTree(TreeConnection opened) : file(opened.mainFile()), connection(std::move(opened)) {}
  /// The main database file; nothing for an unnamed database.
  const std::optional<std::filesystem::path> file;
  std::mutex lock;
  /// Empty once closed: a caller that found the tree before its close finds nothing here.
  std::optional<TreeConnection> connection;
  /// Set when the close begins: the tree's running statements stop.
  std::atomic<bool> closing = false;
};

/// The open trees by tree id. Its lock is held only to find, add or remove a tree,
/// never while a tree's SQL runs: a tree busy with a long statement keeps no other
/// tree waiting.
struct Trees {
  Trees() = default;
  explicit Trees(PageSqlLimits limits) : pageSql(limits) {}
  std::mutex lock;
  std::unordered_map<std::string, std::shared_ptr<OpenTree>> open;
  PageSqlBounds pageSql;
};

}  // namespace verdalin::db
