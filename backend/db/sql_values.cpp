#include "sql_values.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/base64.hpp"
#include "platform/core/canonical_base64.hpp"
#include "platform/core/fast_json.hpp"
#include "platform/core/utf8.hpp"

namespace verdalin::db {
namespace {

using platform::Json;

constexpr std::string_view kBlobPrefix = "b64:";

std::expected<SqlValue, std::string> textParam(const std::string& text) {
  if (!text.starts_with(kBlobPrefix)) return SqlValue(text);
  auto bytes = platform::decodeCanonicalBase64(std::string_view(text).substr(kBlobPrefix.size()));
  if (!bytes) return std::unexpected("bad base64 param: " + bytes.error());
  return SqlValue(std::move(*bytes));
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
  constexpr std::string_view kHex = "0123456789abcdef";
  auto plain = [](char c) { return c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20; };
  out.push_back('"');
  std::size_t from = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    char c = text[at];
    if (plain(c)) continue;
    out.append(text, from, at - from);
    from = at + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\u00";
        out.push_back(kHex[static_cast<unsigned char>(c) >> 4]);
        out.push_back(kHex[static_cast<unsigned char>(c) & 0xf]);
    }
  }
  out.append(text, from);
  out.push_back('"');
}

std::expected<SqlValue, std::string> json_param_to_sql(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return SqlValue(nullptr);
    case Json::value_t::boolean: return SqlValue(std::int64_t{value.get<bool>() ? 1 : 0});
    case Json::value_t::number_integer: return SqlValue(value.get<std::int64_t>());
    case Json::value_t::number_unsigned: {
      auto number = value.get<std::uint64_t>();
      if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return SqlValue(static_cast<std::int64_t>(number));
      return SqlValue(static_cast<double>(number));
    }
    case Json::value_t::number_float: return SqlValue(value.get<double>());
    case Json::value_t::string: return textParam(value.get_ref<const std::string&>());
    default: return std::unexpected("params must be scalar values");
  }
}

int bindValue(sqlite3_stmt* statement, int index, const SqlValue& value) {
  struct Binder {
    sqlite3_stmt* statement;
    int index;
    int operator()(std::nullptr_t) const { return sqlite3_bind_null(statement, index); }
    int operator()(std::int64_t number) const { return sqlite3_bind_int64(statement, index, number); }
    int operator()(double number) const { return sqlite3_bind_double(statement, index, number); }
    int operator()(const std::string& text) const {
      return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    int operator()(const platform::Bytes& bytes) const {
      // An empty BLOB must stay a BLOB: a null data pointer would bind NULL.
      if (bytes.empty()) return sqlite3_bind_zeroblob(statement, index, 0);
      return sqlite3_bind_blob64(statement, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
    }
  };
  return std::visit(Binder{statement, index}, value);
}

std::expected<int, std::string> bindJsonParam(sqlite3_stmt* statement, int index, const Json& value) {
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (!text.starts_with(kBlobPrefix))
      return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
  }
  auto converted = json_param_to_sql(value);
  if (!converted) return std::unexpected(converted.error());
  return bindValue(statement, index, *converted);
}

std::expected<int, std::string> bindPageParam(sqlite3_stmt* statement, int index, simdjson::dom::element value) {
  // The values an import sends nearly all are: plain texts, integers and nulls.
  switch (value.type()) {
    case simdjson::dom::element_type::STRING: {
      std::string_view text = value.get_string().value_unsafe();
      if (!text.starts_with(kBlobPrefix))
        return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
      break;
    }
    case simdjson::dom::element_type::INT64: return sqlite3_bind_int64(statement, index, value.get_int64().value_unsafe());
    case simdjson::dom::element_type::NULL_VALUE: return sqlite3_bind_null(statement, index);
    default: break;
  }
  auto converted = json_param_to_sql(platform::jsonOf(value));
  if (!converted) return std::unexpected(converted.error());
  return bindValue(statement, index, *converted);
}

Json columnToJson(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: return Json(static_cast<std::int64_t>(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT: {
      double number = sqlite3_column_double(statement, column);
      return std::isfinite(number) ? Json(number) : Json(nullptr);
    }
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
      return Json(platform::withReplacementCharacters(std::string_view(text, size)));
    }
    case SQLITE_BLOB: {
      const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
      auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
      return Json(std::string(kBlobPrefix) + platform::encodeBase64(std::string_view(data, data ? size : 0)));
    }
    default: return Json(nullptr);
  }
}

void appendColumnJson(std::string& out, sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
      char digits[24];
      auto written = std::to_chars(digits, digits + sizeof digits, sqlite3_column_int64(statement, column));
      out.append(digits, written.ptr);
      return;
    }
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      std::string_view bytes(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
      if (platform::isValidUtf8(bytes)) appendJsonString(out, bytes);
      else appendJsonString(out, platform::withReplacementCharacters(bytes));
      return;
    }
    // Most columns of wide rows are empty: no JSON value is made for them.
    case SQLITE_NULL: out += "null"; return;
    // Rare in packed reads: written by the JSON library, so the number forms agree.
    default: out += columnToJson(statement, column).dump(); return;
  }
}

}  // namespace verdalin::db
