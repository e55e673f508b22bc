#pragma once
#include <expected>
#include <string>
#include <vector>

#include "sql_values.hpp"
#include "sqlite_handles.hpp"

namespace verdalin::db {

/// Compiles the one statement of an SQL text; a second statement in the text, or
/// none at all, is refused. White space and comments after the statement are fine.
std::expected<StatementHandle, std::string> compileOne(sqlite3* connection, const std::string& sql);

/// Binds the page's parameters by position; their number must be the statement's
/// parameter count. Texts are bound in place: `params` must outlive the binding.
std::expected<void, std::string> bindAll(sqlite3* connection, sqlite3_stmt* statement,
                                         const std::vector<platform::Json>& params);

/// As above, for a row of parameters as it lies in the call's arguments, which must outlive the binding.
std::expected<void, std::string> bindAll(sqlite3* connection, sqlite3_stmt* statement, simdjson::dom::element params);

}  // namespace verdalin::db
