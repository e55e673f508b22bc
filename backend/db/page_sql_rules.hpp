#pragma once
#include <sqlite3.h>

namespace verdalin::db {

/// Whose statement a tree connection is compiling: the page's, or the
/// connection's own control (transactions, journal and durability settings).
struct SqlAuthority {
  bool ownStatement = false;
  /// Set when a statement compiled names a pragma: settings belong to the tree's own connection.
  bool sawPragma = false;
};

/// The words of the tree's full-text index, an fts5vocab table in `temp` that every tree
/// connection makes for itself; the page reads it and may not drop it.
inline constexpr const char* kSearchVocabularyTable = "search_vocabulary";

/// The authorizer of every tree connection (its user data is the connection's
/// SqlAuthority). The page's SQL reads and writes the tree's tables, builds its
/// schema and searches with FTS5; it may not reach other files, the journal, the
/// file-system settings or the schema's raw form, nor control transactions: a
/// batch is one transaction the connection owns.
int authorizePageSql(void* authority, int action, const char* first, const char* second, const char* database,
                     const char* trigger);

}  // namespace verdalin::db
