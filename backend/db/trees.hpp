#pragma once
#include <expected>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "sqlite_handles.hpp"

namespace verdalin::db {

/// One open tree database: the only owner of its SQLite handle. Its SQL cannot
/// reach other files (no ATTACH, no VACUUM INTO, no extensions) and foreign keys
/// are on.
class TreeConnection {
 public:
  /// Opens the file (creating it when missing), seals it off and applies the
  /// connection settings; nothing is left open on failure.
  static std::expected<TreeConnection, std::string> open(const std::filesystem::path& file);

  sqlite3* handle() const { return connection_.get(); }
  /// The main database file as SQLite reports it; nothing for an unnamed database.
  std::optional<std::filesystem::path> mainFile() const;

 private:
  explicit TreeConnection(ConnectionHandle connection) : connection_(std::move(connection)) {}
  ConnectionHandle connection_;
};

/// The open tree databases by tree id, behind the one lock every database
/// operation holds for its whole length.
struct Trees {
  std::mutex lock;
  std::unordered_map<std::string, TreeConnection> open;
};

}  // namespace verdalin::db
