#include "statement.hpp"

namespace verdalin::platform {
namespace {

std::expected<db::Statement, std::string> fromParts(const Json& sql, const Json* params) {
  if (!sql.is_string()) return std::unexpected(describeMismatch(sql, "a string"));
  db::Statement statement{sql.get<std::string>(), {}};
  if (params == nullptr) return statement;
  auto values = FromJson<std::vector<Json>>::read(*params);
  if (!values) return std::unexpected(values.error());
  statement.params = std::move(*values);
  return statement;
}

std::expected<db::Statement, std::string> compactForm(const Json& sql, const Json& rows) {
  if (!sql.is_string()) return std::unexpected(describeMismatch(sql, "a string"));
  auto values = FromJson<std::vector<std::vector<Json>>>::read(rows);
  if (!values) return std::unexpected(values.error());
  return db::Statement{sql.get<std::string>(), {}, std::move(*values), true};
}

}  // namespace

std::expected<db::Statement, std::string> FromJson<db::Statement>::read(const Json& value) {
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
