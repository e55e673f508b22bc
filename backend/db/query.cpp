#include "query.hpp"

#include <algorithm>

#include "compiled_statement.hpp"
#include "db_error.hpp"
#include "platform/core/error_kind.hpp"
#include "tree_registry.hpp"

namespace verdalin::db {
namespace {

using platform::Json;

/// What a value of a row adds to the answer's text beside its name and its text, at most: quotes, colon, comma, a number.
constexpr std::size_t kJsonPunctuationBytes = 24;

/// The statement with the page's parameters bound; it must not outlive `params`.
std::expected<StatementHandle, std::string> prepare(sqlite3* connection, const std::string& sql,
                                                    const std::vector<Json>& params) {
  auto statement = compileOne(connection, sql);
  if (!statement) return std::unexpected(statement.error());
  if (auto bound = bindAll(connection, statement->get(), params); !bound) return std::unexpected(bound.error());
  return statement;
}

/// A result column under its name; the columns come in the byte order of their
/// names, and of columns sharing a name only the last is kept.
struct RowKey {
  std::string name;
  int column;
};

std::vector<RowKey> rowKeys(sqlite3_stmt* statement) {
  std::vector<RowKey> keys;
  int columns = sqlite3_column_count(statement);
  for (int column = 0; column < columns; ++column) keys.push_back({sqlite3_column_name(statement, column), column});
  std::stable_sort(keys.begin(), keys.end(), [](const RowKey& a, const RowKey& b) { return a.name < b.name; });
  auto laterOfSameName = [](const RowKey& a, const RowKey& b) { return a.name == b.name; };
  keys.erase(keys.begin(), std::unique(keys.rbegin(), keys.rend(), laterOfSameName).base());
  return keys;
}

/// Steps through every row, handing each to `take`, which answers the size of the
/// answer so far; an answer that grows beyond `cap` is refused.
template <class TakeRow>
std::expected<void, std::string> stepRows(sqlite3* connection, sqlite3_stmt* statement, std::size_t cap,
                                          TakeRow&& take) {
  for (;;) {
    int code = sqlite3_step(statement);
    if (code == SQLITE_DONE) break;
    if (code != SQLITE_ROW) {
      auto failure = lastError(connection);
      sqlite3_reset(statement);
      return std::unexpected(failure);
    }
    if (take() > cap) {
      sqlite3_reset(statement);
      return std::unexpected(platform::errorText(platform::ErrorKind::TooLarge,
                                                 "the query's answer exceeds " + std::to_string(cap) + " bytes"));
    }
  }
  if (sqlite3_reset(statement) != SQLITE_OK) return std::unexpected(lastError(connection));
  return {};
}

std::expected<Json, std::string> readRows(sqlite3* connection, sqlite3_stmt* statement, std::size_t cap) {
  auto keys = rowKeys(statement);
  Json rows = Json::array();
  std::size_t answerBytes = 0;
  auto stepped = stepRows(connection, statement, cap, [&] {
    Json::object_t row;
    for (const auto& key : keys) {
      auto value = columnToJson(statement, key.column);
      answerBytes += key.name.size() + (value.is_string() ? value.get_ref<const std::string&>().size() : 0) + kJsonPunctuationBytes;
      row.emplace_hint(row.end(), key.name, std::move(value));
    }
    rows.push_back(std::move(row));
    return answerBytes;
  });
  if (!stepped) return std::unexpected(stepped.error());
  return rows;
}

/// The rows as one JSON array of arrays. Control characters are escaped, so the text
/// holds no line break and a streamed answer keeps it on its one line. With `trimNulls`
/// each row ends at its last value that is not null; a reader takes the rest for nulls.
std::expected<platform::JsonText, std::string> writeRows(sqlite3* connection, sqlite3_stmt* statement, std::size_t cap,
                                                         bool trimNulls) {
  int columns = sqlite3_column_count(statement);
  std::string text = "[";
  auto stepped = stepRows(connection, statement, cap, [&] {
    text += text.size() == 1 ? "[" : ",[";
    std::size_t valuesEnd = text.size();
    for (int column = 0; column < columns; ++column) {
      // Asked before the value is read: reading can convert it, and its type with it.
      bool isNull = sqlite3_column_type(statement, column) == SQLITE_NULL;
      if (column > 0) text.push_back(',');
      appendColumnJson(text, statement, column);
      if (!trimNulls || !isNull) valuesEnd = text.size();
    }
    text.resize(valuesEnd);
    text.push_back(']');
    return text.size();
  });
  if (!stepped) return std::unexpected(stepped.error());
  text.push_back(']');
  return platform::JsonText{std::move(text)};
}

/// Reads on a read-only connection beside the tree's own, when one is free and the
/// statement only reads the tree; nothing when it must run on the tree's connection.
template <class Read>
auto readBeside(Trees& trees, OpenTree& tree, const std::string& sql, const std::vector<Json>& params, Read read)
    -> std::optional<decltype(read(nullptr, nullptr, 0))> {
  std::shared_ptr<TreeReaders> readers;
  {
    std::lock_guard guard(tree.lock);
    if (tree.connection) readers = tree.connection->readers();
  }
  if (!readers) return std::nullopt;
  auto reader = readers->lend();
  if (!reader) return std::nullopt;
  reader->authority().sawPragma = false;
  auto statement = prepare(reader->handle(), sql, params);
  // A failure is reported as the tree's own connection reports it, writes and settings are made there.
  if (!statement || !sqlite3_stmt_readonly(statement->get()) || reader->authority().sawPragma) return std::nullopt;
  PageSqlRun run(trees.pageSql, reader->handle(), tree.closing);
  return run.answer(read(reader->handle(), statement->get(), run.answerCap()));
}

/// Prepares the page's statement and reads its rows with `read`, as one query does.
template <class Read>
auto runQuery(Trees& trees, const std::string& id, const std::string& sql, const std::vector<Json>& params, Read read)
    -> decltype(read(nullptr, nullptr, 0)) {
  auto tree = findTree(trees, id);
  if (!tree) return std::unexpected(unknownTree(id));
  if (auto beside = readBeside(trees, *tree, sql, params, read)) return std::move(*beside);
  return withConnection(*tree, id, [&](TreeConnection& connection) -> decltype(read(nullptr, nullptr, 0)) {
    auto statement = prepare(connection.handle(), sql, params);
    if (!statement) return std::unexpected(statement.error());
    if (!sqlite3_stmt_readonly(statement->get()))
      if (auto inPlace = connection.checkStillInPlace(); !inPlace) return std::unexpected(inPlace.error());
    PageSqlRun run(trees.pageSql, connection.handle(), tree->closing);
    return run.answer(read(connection.handle(), statement->get(), run.answerCap()));
  });
}

/// The compiled form of the batch's latest SQL text. A batch of one INSERT per row
/// sends the same text again and again; it is compiled once and bound anew for each
/// row. Nothing compiled outlives the batch, so its texts bound in place stay valid.
class LatestStatement {
 public:
  std::expected<sqlite3_stmt*, std::string> compiled(sqlite3* connection, const std::string& sql) {
    if (handle_ && sql == sql_) {
      sqlite3_clear_bindings(handle_.get());
      return handle_.get();
    }
    handle_.reset();
    auto fresh = compileOne(connection, sql);
    if (!fresh) return std::unexpected(fresh.error());
    handle_ = std::move(*fresh);
    sql_ = sql;
    return handle_.get();
  }

 private:
  StatementHandle handle_;
  std::string sql_;
};

template <class Params>
std::expected<BatchResult, std::string> runOnce(sqlite3* connection, const std::string& sql, const Params& params,
                                                LatestStatement& latest) {
  auto compiled = latest.compiled(connection, sql);
  if (!compiled) return std::unexpected(compiled.error());
  if (auto bound = bindAll(connection, *compiled, params); !bound) return std::unexpected(bound.error());
  int code = sqlite3_step(*compiled);
  if (code == SQLITE_ROW) {
    sqlite3_reset(*compiled);
    return std::unexpected(sqliteError("Execute returned results - did you mean to call query?"));
  }
  if (code != SQLITE_DONE) {
    auto failure = lastError(connection);
    sqlite3_reset(*compiled);
    return std::unexpected(failure);
  }
  if (sqlite3_reset(*compiled) != SQLITE_OK) return std::unexpected(lastError(connection));
  auto changed = static_cast<std::uint64_t>(sqlite3_changes64(connection));
  return BatchResult{changed, sqlite3_last_insert_rowid(connection)};
}

/// A compact statement answers once: the rows all its runs changed, and the last row id.
template <class Rows>
std::expected<BatchResult, std::string> runEachRow(sqlite3* connection, const std::string& sql, const Rows& rows,
                                                   LatestStatement& latest) {
  BatchResult total{0, sqlite3_last_insert_rowid(connection)};
  for (const auto& params : rows) {
    auto result = runOnce(connection, sql, params, latest);
    if (!result) return result;
    total.rows_affected += result->rows_affected;
    total.last_insert_rowid = result->last_insert_rowid;
  }
  return total;
}

std::expected<BatchResult, std::string> runInBatch(sqlite3* connection, const Statement& statement,
                                                   LatestStatement& latest) {
  if (!statement.compact) return runOnce(connection, statement.sql, statement.params, latest);
  if (statement.pageRows) return runEachRow(connection, statement.sql, statement.pageRows->rows, latest);
  return runEachRow(connection, statement.sql, statement.rows, latest);
}

void rollBackIfOpen(TreeConnection& connection) {
  if (!sqlite3_get_autocommit(connection.handle())) (void)connection.control("ROLLBACK");
}

std::expected<std::vector<BatchResult>, std::string> runBatch(TreeConnection& connection,
                                                              const std::vector<Statement>& statements) {
  if (auto inPlace = connection.checkStillInPlace(); !inPlace) return std::unexpected(inPlace.error());
  if (auto begun = connection.control("BEGIN DEFERRED"); !begun) return std::unexpected(begun.error());
  std::vector<BatchResult> results;
  results.reserve(statements.size());
  LatestStatement latest;
  for (const auto& statement : statements) {
    auto result = runInBatch(connection.handle(), statement, latest);
    if (!result) {
      rollBackIfOpen(connection);
      return std::unexpected(result.error());
    }
    results.push_back(*result);
  }
  // The page cannot end the transaction; should SQLite ever end it early, the
  // batch was not applied as one and must not be reported as done.
  if (sqlite3_get_autocommit(connection.handle()))
    return std::unexpected(sqliteError("the batch's transaction ended before its last statement"));
  if (auto committed = connection.control("COMMIT"); !committed) {
    rollBackIfOpen(connection);
    return std::unexpected(committed.error());
  }
  return results;
}

}  // namespace

void to_json(Json& out, const BatchResult& result) {
  out = Json{{"rows_affected", result.rows_affected}, {"last_insert_rowid", result.last_insert_rowid}};
}

std::expected<Json, std::string> query(Trees& trees, const std::string& tree, const std::string& sql,
                                       const std::vector<Json>& params) {
  return runQuery(trees, tree, sql, params, readRows);
}

std::expected<platform::JsonText, std::string> query_rows(Trees& trees, const std::string& tree, const std::string& sql,
                                                          const std::vector<Json>& params, bool trimNulls) {
  return runQuery(trees, tree, sql, params, [trimNulls](sqlite3* connection, sqlite3_stmt* statement, std::size_t cap) {
    return writeRows(connection, statement, cap, trimNulls);
  });
}

std::expected<void, std::string> read_each_row(Trees& trees, const std::string& tree, const std::string& sql,
                                               const std::vector<Json>& params,
                                               const std::function<std::size_t(sqlite3_stmt*)>& row) {
  return runQuery(trees, tree, sql, params, [&row](sqlite3* connection, sqlite3_stmt* statement, std::size_t cap) {
    return stepRows(connection, statement, cap, [&] { return row(statement); });
  });
}

std::expected<std::vector<BatchResult>, std::string> execute_batch(Trees& trees, const std::string& id,
                                                                   const std::vector<Statement>& statements) {
  auto tree = findTree(trees, id);
  if (!tree) return std::unexpected(unknownTree(id));
  return withConnection(*tree, id, [&](TreeConnection& connection) {
    PageSqlRun run(trees.pageSql, connection.handle(), tree->closing, PageSqlRun::Kind::Batch);
    return run.answer(runBatch(connection, statements));
  });
}

}  // namespace verdalin::db
