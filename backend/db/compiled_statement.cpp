/*
 * Compiles SQL text into one ready statement and fills in its parameters, handing failures back as
 * text. compileOne compiles from the start of the text, then compiles whatever is left over to
 * learn whether it holds a second statement. The two bindAll forms differ only in the parameter
 * container and the function that binds one value; bindEach holds the count check and the loop for
 * both.
 */
#include "compiled_statement.hpp"

#include "db_error.hpp"

namespace verdalin::db {
namespace {

/// SQLite's message, with the place in the text when SQLite names one.
std::string compileError(sqlite3* connection, const std::string& sql, std::size_t from) {
  std::string message = sqlite3_errmsg(connection);
  int offset = sqlite3_error_offset(connection);
  // SQLite counts the offset from where this compile began, so `from` is added: offset 4 in a
  // compile begun at 10 is reported as 14. A negative offset means the error points at no place in
  // the text.
  if (offset >= 0) message += " in " + sql + " at offset " + std::to_string(from + static_cast<std::size_t>(offset));
  return sqliteError(message);
}

std::expected<StatementHandle, std::string> compileAt(sqlite3* connection, const std::string& sql, std::size_t from,
                                                      std::size_t& next) {
  sqlite3_stmt* raw = nullptr;
  const char* tail = nullptr;
  const char* start = sql.data() + from;
  int code = sqlite3_prepare_v2(connection, start, static_cast<int>(sql.size() - from), &raw, &tail);
  StatementHandle statement(raw);
  if (code != SQLITE_OK) return std::unexpected(compileError(connection, sql, from));
  next = tail == nullptr ? sql.size() : from + static_cast<std::size_t>(tail - start);
  return statement;
}

}  // namespace

std::expected<StatementHandle, std::string> compileOne(sqlite3* connection, const std::string& sql) {
  std::size_t rest = 0;
  auto statement = compileAt(connection, sql, 0, rest);
  if (!statement) return statement;
  // Empty text or a lone comment compiles with SQLITE_OK and a null statement.
  if (!*statement) return std::unexpected(sqliteError("the SQL text holds no statement"));
  if (rest < sql.size()) {
    std::size_t ignored = 0;
    // `SELECT 1; -- done` leaves a rest that compiles to a null statement and passes; `SELECT 1;
    // SELECT 2` yields a second handle and is refused.
    auto further = compileAt(connection, sql, rest, ignored);
    if (!further) return std::unexpected(further.error());
    if (*further) return std::unexpected(sqliteError("Multiple statements provided"));
  }
  return statement;
}

namespace {

/// Binds each parameter with `bind` after checking their number against the statement's.
template <class Params, class Bind>
std::expected<void, std::string> bindEach(sqlite3* connection, sqlite3_stmt* statement, const Params& params,
                                          Bind bind) {
  auto needed = static_cast<std::size_t>(sqlite3_bind_parameter_count(statement));
  if (params.size() != needed)
    return std::unexpected(sqliteError("Wrong number of parameters passed to query. Got " +
                                       std::to_string(params.size()) + ", needed " + std::to_string(needed)));
  int index = 0;
  for (const auto& param : params) {
    // SQLite numbers parameters from 1, hence the increment before use.
    auto code = bind(statement, ++index, param);
    if (!code) return std::unexpected(code.error());
    if (*code != SQLITE_OK) return std::unexpected(lastError(connection));
  }
  return {};
}

}  // namespace

std::expected<void, std::string> bindAll(sqlite3* connection, sqlite3_stmt* statement,
                                         const std::vector<platform::Json>& params) {
  return bindEach(connection, statement, params, bindJsonParam);
}

std::expected<void, std::string> bindAll(sqlite3* connection, sqlite3_stmt* statement, simdjson::dom::element params) {
  // The type is not checked here: the caller must pass an element that is an array.
  return bindEach(connection, statement, params.get_array().value_unsafe(), bindPageParam);
}

}  // namespace verdalin::db
