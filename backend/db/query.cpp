#include "query.hpp"

#include "compiled_statement.hpp"
#include "db_error.hpp"
#include "tree_registry.hpp"

namespace verdalin::db {
namespace {

using platform::Json;

std::expected<std::vector<SqlValue>, std::string> convertParams(const std::vector<Json>& params) {
  std::vector<SqlValue> values;
  values.reserve(params.size());
  for (const auto& param : params) {
    auto value = json_param_to_sql(param);
    if (!value) return std::unexpected(value.error());
    values.push_back(std::move(*value));
  }
  return values;
}

std::expected<StatementHandle, std::string> prepare(sqlite3* connection, const std::string& sql,
                                                    const std::vector<Json>& params) {
  auto values = convertParams(params);
  if (!values) return std::unexpected(values.error());
  auto statement = compileOne(connection, sql);
  if (!statement) return std::unexpected(statement.error());
  if (auto bound = bindAll(connection, statement->get(), *values); !bound) return std::unexpected(bound.error());
  return statement;
}

std::expected<Json, std::string> readRows(sqlite3* connection, sqlite3_stmt* statement) {
  int columns = sqlite3_column_count(statement);
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(columns));
  for (int column = 0; column < columns; ++column) names.emplace_back(sqlite3_column_name(statement, column));

  Json rows = Json::array();
  for (;;) {
    int code = sqlite3_step(statement);
    if (code == SQLITE_DONE) break;
    if (code != SQLITE_ROW) {
      auto failure = lastError(connection);
      sqlite3_reset(statement);
      return std::unexpected(failure);
    }
    Json row = Json::object();
    for (int column = 0; column < columns; ++column)
      row[names[static_cast<std::size_t>(column)]] = columnToJson(statement, column);
    rows.push_back(std::move(row));
  }
  if (sqlite3_reset(statement) != SQLITE_OK) return std::unexpected(lastError(connection));
  return rows;
}

std::expected<BatchResult, std::string> runInBatch(sqlite3* connection, const Statement& statement) {
  auto compiled = prepare(connection, statement.sql, statement.params);
  if (!compiled) return std::unexpected(compiled.error());
  int code = sqlite3_step(compiled->get());
  if (code == SQLITE_ROW) return std::unexpected(sqliteError("Execute returned results - did you mean to call query?"));
  if (code != SQLITE_DONE) return std::unexpected(lastError(connection));
  if (sqlite3_reset(compiled->get()) != SQLITE_OK) return std::unexpected(lastError(connection));
  auto changed = static_cast<std::uint64_t>(sqlite3_changes64(connection));
  return BatchResult{changed, sqlite3_last_insert_rowid(connection)};
}

void rollBackIfOpen(sqlite3* connection) {
  if (!sqlite3_get_autocommit(connection)) sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
}

std::expected<std::vector<BatchResult>, std::string> runBatch(sqlite3* connection,
                                                              const std::vector<Statement>& statements) {
  if (sqlite3_exec(connection, "BEGIN DEFERRED", nullptr, nullptr, nullptr) != SQLITE_OK)
    return std::unexpected(lastError(connection));
  std::vector<BatchResult> results;
  results.reserve(statements.size());
  for (const auto& statement : statements) {
    auto result = runInBatch(connection, statement);
    if (!result) {
      rollBackIfOpen(connection);
      return std::unexpected(result.error());
    }
    results.push_back(*result);
  }
  if (sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    auto failure = lastError(connection);
    rollBackIfOpen(connection);
    return std::unexpected(failure);
  }
  return results;
}

}  // namespace

void to_json(Json& out, const BatchResult& result) {
  out = Json{{"rows_affected", result.rows_affected}, {"last_insert_rowid", result.last_insert_rowid}};
}

std::expected<Json, std::string> query(Trees& trees, const std::string& tree, const std::string& sql,
                                       const std::vector<Json>& params) {
  return withTree(trees, tree, [&](TreeConnection& connection) -> std::expected<Json, std::string> {
    auto statement = prepare(connection.handle(), sql, params);
    if (!statement) return std::unexpected(statement.error());
    return readRows(connection.handle(), statement->get());
  });
}

std::expected<std::vector<BatchResult>, std::string> execute_batch(Trees& trees, const std::string& tree,
                                                                   const std::vector<Statement>& statements) {
  return withTree(trees, tree, [&](TreeConnection& connection) { return runBatch(connection.handle(), statements); });
}

}  // namespace verdalin::db
