#include "connection_settings.hpp"

#include <string>
#include <utility>

#include "best_bm25.hpp"
#include "page_sql_limits.hpp"
#include "side_readers.hpp"

namespace verdalin::db {
namespace {

std::expected<void, std::string> runAll(sqlite3* connection, std::initializer_list<const char*> pragmas) {
  for (const char* pragma : pragmas)
    if (sqlite3_exec(connection, pragma, nullptr, nullptr, nullptr) != SQLITE_OK)
      return std::unexpected(lastError(connection));
  return {};
}

}  // namespace

/// Extension loading, the FTS3 tokenizer function (it hands out and takes addresses),
/// and writes that defensive mode refuses (the raw schema, shadow tables, journal off).
std::expected<void, std::string> sealOff(sqlite3* connection, SqlAuthority* authority) {
  sqlite3_limit(connection, SQLITE_LIMIT_ATTACHED, 0);
  // One value of the page's SQL (a randomblob, a long text) may not take a gigabyte.
  sqlite3_limit(connection, SQLITE_LIMIT_LENGTH, kMaxSqlValueBytes);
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

std::expected<void, std::string> applyReadingSettings(sqlite3* connection) {
  if (auto added = addBestBm25(connection); !added) return added;
  if (auto added = addSideReaders(connection); !added) return added;
  if (auto set = runAll(connection, {
                            "PRAGMA busy_timeout = 5000",
                            // Lists and checks of a large tree walk its indexes again and again; with the
                            // default 2 MB cache each walk would read most pages from the file anew.
                            "PRAGMA cache_size = -65536",
                            "PRAGMA temp_store = MEMORY",
                            // No mapping: each connection maps the file on its own, and the readers of a
                            // walk over a large tree would each hold the same pages, counted once per
                            // mapping in the back end's resident size. Unmapped they read through the
                            // system's file cache, which belongs to no process.
                            "PRAGMA mmap_size = 0",
                        });
      !set)
    return set;
  // The words of the full-text index, for a search to leave out the spellings the index does
  // not hold: FTS5 walks every phrase of a query at every row, even one that can match nothing.
  // Made after temp_store is set, which drops the temporary tables. The index is read only when
  // the table is, so it serves an index made or rebuilt later too. Its rows are the words'
  // instances, read one by one: a word is held when it has a first one, where the table of rows
  // per word would walk a common word's whole list to count them.
  const std::string vocabulary = std::string("CREATE VIRTUAL TABLE temp.") + kSearchVocabularyTable +
                                 " USING fts5vocab(main, search_index, instance)";
  return runAll(connection, {vocabulary.c_str()});
}

std::expected<void, std::string> applyWritingSettings(sqlite3* connection) {
  if (auto written = runAll(connection, {"PRAGMA journal_mode = 'WAL'", "PRAGMA foreign_keys = 'ON'",
                                         "PRAGMA synchronous = 'NORMAL'"});
      !written)
    return written;
  if (auto read = applyReadingSettings(connection); !read) return read;
  // Reading pages through a mapping saves a system call and a copy per page; an index
  // built over a large tree, always on this connection, reads every page of its table.
  // Every mapped page read stays in the back end's resident size, though: a million-person
  // import filled a mapping of 1 GB, half the back end's peak, where 256 MB cost its
  // commit no more time (200,000 persons: the same back-end time, peak 880 MB to 549 MB).
  return runAll(connection, {"PRAGMA mmap_size = 268435456"});
}

}  // namespace verdalin::db
