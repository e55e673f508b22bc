#pragma once
#include <simdjson.h>
#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <string>
#include <variant>

#include "platform/core/command_answer.hpp"
#include "platform/core/json.hpp"

namespace verdalin::db {

using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string, platform::Bytes>;

/// A parameter of the page as a SQLite value: "b64:" texts become BLOBs, integers
/// stay exact while they fit in 64 signed bits.
std::expected<SqlValue, std::string> json_param_to_sql(const platform::Json& value);

/// Binds a value to parameter `index` (from 1); TEXT and BLOB are copied.
int bindValue(sqlite3_stmt* statement, int index, const SqlValue& value);

/// Binds a parameter of the page to `index` (from 1) as `json_param_to_sql` reads
/// it, without copying it first: a plain text is bound where it stands, so `value`
/// must outlive the statement's binding. Answers SQLite's code.
std::expected<int, std::string> bindJsonParam(sqlite3_stmt* statement, int index, const platform::Json& value);

/// As `bindJsonParam`, for a parameter as it lies in the call's arguments: texts
/// are bound in place, so the arguments must outlive the statement's binding.
std::expected<int, std::string> bindPageParam(sqlite3_stmt* statement, int index, simdjson::dom::element value);

/// The value of a result column: exact integers, BLOBs as "b64:" and Base64,
/// infinite REALs as null.
platform::Json columnToJson(sqlite3_stmt* statement, int column);

/// Appends well-formed UTF-8 text to `out` as a JSON string, escaped as the JSON library writes it.
void appendJsonString(std::string& out, std::string_view text);

/// Appends the value of a result column to `out` as JSON text, exactly as
/// `columnToJson` gives it written out.
void appendColumnJson(std::string& out, sqlite3_stmt* statement, int column);

}  // namespace verdalin::db
