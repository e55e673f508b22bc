#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/json.hpp"
#include "statement.hpp"
#include "trees.hpp"

namespace verdalin::db {

/// Runs one statement outside any transaction of its own; answers its rows as
/// objects from column name to value.
std::expected<platform::Json, std::string> query(Trees& trees, const std::string& tree, const std::string& sql,
                                                 const std::vector<platform::Json>& params);

/// Runs one statement as `query` does; answers its rows as arrays of their column
/// values in column order, written straight as JSON text. With `trimNulls` a row ends
/// at its last value that is not null: a large read of sparse columns is much shorter.
std::expected<platform::JsonText, std::string> query_rows(Trees& trees, const std::string& tree, const std::string& sql,
                                                          const std::vector<platform::Json>& params,
                                                          bool trimNulls = false);

/// Runs one statement of the back end's own as `query` does, beside the tree's connection
/// when a reader is free and under the same limits, handing each row to `row`; `row`
/// answers the size of what it has kept so far, which the answer cap bounds.
std::expected<void, std::string> read_each_row(Trees& trees, const std::string& tree, const std::string& sql,
                                               const std::vector<platform::Json>& params,
                                               const std::function<std::size_t(sqlite3_stmt*)>& row);

struct BatchResult {
  std::uint64_t rows_affected;
  std::int64_t last_insert_rowid;
};

void to_json(platform::Json& out, const BatchResult& result);

/// Runs the statements in order as one transaction, all or nothing.
std::expected<std::vector<BatchResult>, std::string> execute_batch(Trees& trees, const std::string& tree,
                                                                   const std::vector<Statement>& statements);

}  // namespace verdalin::db
