#pragma once
#include <sys/stat.h>

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "page_sql_rules.hpp"
#include "sqlite_handles.hpp"

namespace verdalin::db {

/// Which file a path named when it was opened.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
};

/// Read-only connections to one tree's file, lent out one statement at a time. In the
/// write-ahead log readers wait neither for one another nor for the writer, so the
/// page's reads (an export reads every table at once) run side by side instead of in
/// turn behind the lock of the tree's own connection.
class TreeReaders {
 public:
  TreeReaders(std::filesystem::path file, FileIdentity identity) : file_(std::move(file)), identity_(identity) {}
  TreeReaders(const TreeReaders&) = delete;
  TreeReaders& operator=(const TreeReaders&) = delete;

  struct Reader {
    ConnectionHandle connection;
    // The authorizer points at this; it must outlive the connection.
    std::unique_ptr<SqlAuthority> authority;
  };

  /// A reader on loan; it goes back to the pool when this ends.
  class Lent {
   public:
    Lent(TreeReaders& pool, Reader reader) : pool_(&pool), reader_(std::move(reader)) {}
    Lent(Lent&& other) noexcept : pool_(std::exchange(other.pool_, nullptr)), reader_(std::move(other.reader_)) {}
    Lent(const Lent&) = delete;
    Lent& operator=(const Lent&) = delete;
    Lent& operator=(Lent&&) = delete;
    ~Lent();
    sqlite3* handle() const { return reader_.connection.get(); }
    SqlAuthority& authority() const { return *reader_.authority; }

   private:
    TreeReaders* pool_;
    Reader reader_;
  };

  /// An idle reader, or a new one while fewer than `sideReaderCount()` are out (a read beyond
  /// them runs on the tree's own connection); nothing when
  /// paused, when all are out, or when none can be opened: the caller then reads on
  /// the tree's own connection.
  std::optional<Lent> lend();

  /// Waits for every lent reader to come back and closes them all; nothing is lent
  /// until `resume`. A tree leaving its log, or closing, must be the file's only user.
  void pause();
  void resume();

 private:
  std::optional<Reader> openReader() const;
  void giveBack(Reader reader);

  const std::filesystem::path file_;
  const FileIdentity identity_;
  std::mutex lock_;
  std::condition_variable returned_;
  std::vector<Reader> idle_;
  std::size_t lent_ = 0;
  bool paused_ = false;
};

}  // namespace verdalin::db
