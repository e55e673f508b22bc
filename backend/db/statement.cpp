#include "statement.hpp"

#include "platform/core/fast_json.hpp"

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

/// The SQL text and rows of a statement in the compact form whose every row is an
/// array; nothing for any other statement.
std::optional<std::pair<std::string_view, simdjson::dom::array>> compactRows(simdjson::dom::element item) {
  simdjson::dom::object fields;
  if (item.get(fields) != simdjson::SUCCESS) return std::nullopt;
  // As the JSON reading takes an object: the later of two equal keys counts.
  std::optional<simdjson::dom::element> sql, rows;
  for (auto field : fields) {
    if (field.key == "params") return std::nullopt;
    if (field.key == "sql") sql = field.value;
    else if (field.key == "rows") rows = field.value;
  }
  std::string_view text;
  simdjson::dom::array list;
  if (!sql || !rows || sql->get(text) != simdjson::SUCCESS || rows->get(list) != simdjson::SUCCESS) return std::nullopt;
  for (auto row : list)
    if (!row.is_array()) return std::nullopt;
  return std::pair{text, list};
}

}  // namespace

std::optional<std::expected<std::vector<db::Statement>, std::string>>
FromPageArguments<std::vector<db::Statement>>::take(const std::shared_ptr<PageArguments>& arguments,
                                                     std::string_view key) {
  auto element = arguments->element(key);
  simdjson::dom::array items;
  if (!element || element->get(items) != simdjson::SUCCESS) return std::nullopt;
  std::vector<db::Statement> statements;
  statements.reserve(items.size());
  for (auto item : items) {
    if (auto compact = compactRows(item)) {
      db::Statement::PageRows rows{arguments, compact->second};
      statements.push_back(db::Statement{std::string(compact->first), {}, {}, true, std::move(rows)});
      continue;
    }
    auto statement = FromJson<db::Statement>::take(jsonOf(item));
    if (!statement) return std::unexpected(std::move(statement.error()));
    statements.push_back(std::move(*statement));
  }
  return statements;
}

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
