#pragma once
#include <expected>
#include <string>

#include "page_sql_rules.hpp"
#include "sqlite_handles.hpp"

namespace verdalin::db {

/// Seals a tree connection off from what the page's SQL could reach but has no use
/// for, and puts the page's authorizer in place.
std::expected<void, std::string> sealOff(sqlite3* connection, SqlAuthority* authority);

/// How a tree connection reads: cache, sorting in memory, pages through read calls
/// rather than a mapping, the full-text function `best_bm25` and the index's words
/// (`temp.search_vocabulary`).
/// Made before the authorizer is in place: the page may not change these.
std::expected<void, std::string> applyReadingSettings(sqlite3* connection);

/// The settings of the connection that writes a tree: the write-ahead log, foreign
/// keys and durability, besides the reading ones; it alone reads through a mapping.
std::expected<void, std::string> applyWritingSettings(sqlite3* connection);

}  // namespace verdalin::db
