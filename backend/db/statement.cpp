#include "statement.hpp"

namespace verdalin::platform {
namespace {

/// The statement's SQL, moved out of the call's arguments.
std::expected<std::string, std::string> takeSql(Json& sql) {
  if (!sql.is_string()) return std::unexpected(describeMismatch(sql, "a string"));
  return std::move(sql.get_ref<std::string&>());
}

std::expected<db::Statement, std::string> fromParts(Json& sql, Json* params) {
  auto text = takeSql(sql);
  if (!text) return std::unexpected(text.error());
  db::Statement statement{std::move(*text), {}};
  if (params == nullptr) return statement;
  auto values = takeFromJson<std::vector<Json>>(std::move(*params));
  if (!values) return std::unexpected(values.error());
  statement.params = std::move(*values);
  return statement;
}

std::expected<db::Statement, std::string> compactForm(Json& sql, Json& rows) {
  auto text = takeSql(sql);
  if (!text) return std::unexpected(text.error());
  auto values = takeFromJson<std::vector<std::vector<Json>>>(std::move(rows));
  if (!values) return std::unexpected(values.error());
  return db::Statement{std::move(*text), {}, std::move(*values), true};
}

}  // namespace

std::expected<db::Statement, std::string> FromJson<db::Statement>::read(const Json& value) { return take(Json(value)); }

std::expected<db::Statement, std::string> FromJson<db::Statement>::take(Json&& value) {
  if (value.is_object()) {
    auto sql = value.find("sql");
    if (sql == value.end()) return std::unexpected("missing field `sql`");
    auto params = value.find("params");
    if (auto rows = value.find("rows"); rows != value.end()) {
      if (params != value.end()) return std::unexpected("a statement has either `params` or `rows`, not both");
      return compactForm(*sql, *rows);
    }
    return fromParts(*sql, params == value.end() ? nullptr : &*params);
  }
  if (value.is_array()) {
    if (value.empty() || value.size() > 2)
      return std::unexpected("invalid length " + std::to_string(value.size()) + ", expected [sql] or [sql, params]");
    return fromParts(value[0], value.size() == 2 ? &value[1] : nullptr);
  }
  return std::unexpected(describeMismatch(value, "a statement"));
}

}  // namespace verdalin::platform
