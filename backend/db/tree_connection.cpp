#include <cstring>

#include "db_error.hpp"
#include "platform/core/utf8.hpp"
#include "trees.hpp"

namespace verdalin::db {
namespace {

// Statements that would let the page's SQL read or write files other than the tree.
// For SQLITE_FUNCTION the function's name comes second; the first is always null.
int refuseOtherFiles(void*, int action, const char*, const char* function, const char*, const char*) {
  if (action == SQLITE_ATTACH || action == SQLITE_DETACH) return SQLITE_DENY;
  if (action == SQLITE_FUNCTION && function != nullptr && sqlite3_stricmp(function, "load_extension") == 0)
    return SQLITE_DENY;
  return SQLITE_OK;
}

std::expected<void, std::string> sealOff(sqlite3* connection) {
  sqlite3_limit(connection, SQLITE_LIMIT_ATTACHED, 0);
  if (sqlite3_db_config(connection, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr) != SQLITE_OK)
    return std::unexpected(lastError(connection));
  if (sqlite3_set_authorizer(connection, refuseOtherFiles, nullptr) != SQLITE_OK)
    return std::unexpected(lastError(connection));
  return {};
}

std::expected<void, std::string> applyPragmas(sqlite3* connection) {
  constexpr const char* kPragmas[] = {
      "PRAGMA journal_mode = 'WAL'",
      "PRAGMA foreign_keys = 'ON'",
      "PRAGMA synchronous = 'NORMAL'",
      "PRAGMA busy_timeout = 5000",
  };
  for (const char* pragma : kPragmas)
    if (sqlite3_exec(connection, pragma, nullptr, nullptr, nullptr) != SQLITE_OK)
      return std::unexpected(lastError(connection));
  return {};
}

}  // namespace

std::expected<TreeConnection, std::string> TreeConnection::open(const std::filesystem::path& file) {
  auto connection = openDatabase(file);
  if (!connection) return std::unexpected(connection.error());
  if (auto sealed = sealOff(connection->get()); !sealed) return std::unexpected(sealed.error());
  if (auto applied = applyPragmas(connection->get()); !applied) return std::unexpected(applied.error());
  return TreeConnection(std::move(*connection));
}

std::optional<std::filesystem::path> TreeConnection::mainFile() const {
  const char* name = sqlite3_db_filename(connection_.get(), "main");
  if (name == nullptr || *name == '\0' || !platform::isValidUtf8(name)) return std::nullopt;
  return std::filesystem::path(name);
}

}  // namespace verdalin::db
