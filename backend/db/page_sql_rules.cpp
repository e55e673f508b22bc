#include "page_sql_rules.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace verdalin::db {
namespace {

/// Functions that reach the file system or hand out or take process addresses.
constexpr std::array<std::string_view, 5> kRefusedFunctions = {"load_extension", "fts3_tokenizer", "readfile",
                                                               "writefile", "edit"};

/// Pragmas that only describe the schema or check the data, whatever their argument.
constexpr std::array<std::string_view, 10> kDescribingPragmas = {
    "table_info",  "table_xinfo",      "table_list",        "index_list",      "index_info",
    "index_xinfo", "foreign_key_list", "foreign_key_check", "integrity_check", "quick_check"};

/// Settings the page may read but not change.
constexpr std::array<std::string_view, 13> kReadableSettings = {
    "user_version", "application_id",  "data_version",      "schema_version", "page_count",
    "page_size",    "freelist_count",  "foreign_keys",      "journal_mode",   "synchronous",
    "encoding",     "compile_options", "defer_foreign_keys"};

/// Settings the page may change: they touch neither files nor durability.
constexpr std::array<std::string_view, 3> kChangeableSettings = {"user_version", "defer_foreign_keys", "optimize"};

/// Virtual table modules the page's schema may create.
constexpr std::array<std::string_view, 2> kVirtualTableModules = {"fts5", "fts5vocab"};

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& names, const char* name) {
  // The names are literals, so each view ends in a NUL.
  return name != nullptr && std::any_of(names.begin(), names.end(), [&](std::string_view known) {
           return sqlite3_stricmp(known.data(), name) == 0;
         });
}

bool isSearchVocabulary(const char* table, const char* database) {
  return table != nullptr && database != nullptr && sqlite3_stricmp(table, kSearchVocabularyTable) == 0 &&
         sqlite3_stricmp(database, "temp") == 0;
}

bool pragmaAllowed(const char* name, const char* value) {
  if (listed(kDescribingPragmas, name) || listed(kChangeableSettings, name)) return true;
  return value == nullptr && listed(kReadableSettings, name);
}

}  // namespace

int authorizePageSql(void* authority, int action, const char* first, const char* second, const char* database,
                     const char*) {
  switch (action) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH: return SQLITE_DENY;
    // For SQLITE_FUNCTION the function's name comes second; the first is always null.
    case SQLITE_FUNCTION: return listed(kRefusedFunctions, second) ? SQLITE_DENY : SQLITE_OK;
    case SQLITE_PRAGMA: {
      auto* compiling = static_cast<SqlAuthority*>(authority);
      compiling->sawPragma = true;
      return compiling->ownStatement || pragmaAllowed(first, second) ? SQLITE_OK : SQLITE_DENY;
    }
    case SQLITE_CREATE_VTABLE: return listed(kVirtualTableModules, second) ? SQLITE_OK : SQLITE_DENY;
    // The index's words belong to the connection (its reading settings make them); every search reads them.
    case SQLITE_DROP_VTABLE:
      return listed(kVirtualTableModules, second) && !isSearchVocabulary(first, database) ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT: return static_cast<SqlAuthority*>(authority)->ownStatement ? SQLITE_OK : SQLITE_DENY;
    default: return SQLITE_OK;
  }
}

}  // namespace verdalin::db
