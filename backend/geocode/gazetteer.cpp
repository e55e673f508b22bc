#include "gazetteer.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "backend/db/sql_values.hpp"
#include "platform/core/error_kind.hpp"
#include "platform/core/json.hpp"
#include "platform/core/utf8.hpp"

namespace verdalin::geocode {

using platform::ErrorKind;
using platform::errorText;

namespace {

namespace fs = std::filesystem;

constexpr std::array kFileNames = {"gazetteer-full.sqlite", "gazetteer.sqlite"};
constexpr std::array kMetaKeys = {"edition", "source", "license"};

std::string typeName(int type) {
  switch (type) {
    case SQLITE_INTEGER: return "Integer";
    case SQLITE_FLOAT: return "Real";
    case SQLITE_TEXT: return "Text";
    case SQLITE_BLOB: return "Blob";
    default: return "Null";
  }
}

/// A column that does not hold what the place needs fails the whole lookup.
std::string typeError(sqlite3_stmt* statement, int column) {
  return "Invalid column type " + typeName(sqlite3_column_type(statement, column)) + " at index: " +
         std::to_string(column) + ", name: " + sqlite3_column_name(statement, column);
}

std::expected<std::string, std::string> textColumn(sqlite3_stmt* statement, int column) {
  if (sqlite3_column_type(statement, column) != SQLITE_TEXT) return std::unexpected(typeError(statement, column));
  auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

std::expected<std::optional<std::string>, std::string> optionalText(sqlite3_stmt* statement, int column) {
  if (sqlite3_column_type(statement, column) == SQLITE_NULL) return std::nullopt;
  return textColumn(statement, column);
}

std::expected<std::int64_t, std::string> integerColumn(sqlite3_stmt* statement, int column) {
  if (sqlite3_column_type(statement, column) != SQLITE_INTEGER) return std::unexpected(typeError(statement, column));
  return sqlite3_column_int64(statement, column);
}

/// A REAL, or an INTEGER read as a number.
std::expected<double, std::string> numberColumn(sqlite3_stmt* statement, int column) {
  auto type = sqlite3_column_type(statement, column);
  if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return std::unexpected(typeError(statement, column));
  return sqlite3_column_double(statement, column);
}

std::expected<db::StatementHandle, std::string> prepare(sqlite3* connection, const std::string& sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(connection, sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK)
    return std::unexpected(std::string(sqlite3_errmsg(connection)));
  return db::StatementHandle(raw);
}

std::expected<std::int64_t, std::string> countEntries(sqlite3* connection) {
  auto statement = prepare(connection, "SELECT count(*) FROM gazetteer");
  if (!statement) return std::unexpected(statement.error());
  if (sqlite3_step(statement->get()) != SQLITE_ROW) return std::unexpected(std::string(sqlite3_errmsg(connection)));
  return integerColumn(statement->get(), 0);
}

/// "gazetteer meta <key>: <why>" for a key that is missing or not text.
std::expected<std::string, std::string> metaValue(sqlite3* connection, const char* key) {
  auto failed = [key](std::string_view why) { return "gazetteer meta " + std::string(key) + ": " + std::string(why); };
  auto statement = prepare(connection, "SELECT value FROM meta WHERE key = ?");
  if (!statement) return std::unexpected(failed(statement.error()));
  sqlite3_bind_text(statement->get(), 1, key, -1, SQLITE_STATIC);
  auto step = sqlite3_step(statement->get());
  if (step == SQLITE_DONE) return std::unexpected(failed("Query returned no rows"));
  if (step != SQLITE_ROW) return std::unexpected(failed(sqlite3_errmsg(connection)));
  auto value = textColumn(statement->get(), 0);
  if (!value) return std::unexpected(failed(value.error()));
  return value;
}

std::string lookupStatement(std::size_t keyCount) {
  std::string placeholders;
  for (std::size_t i = 0; i < keyCount; ++i) placeholders += i == 0 ? "?" : ",?";
  // The rank is taken inside the database, so at most 50 rows per key leave it. SQLite
  // ranks a NULL population last already; the words say so for whoever reads this.
  return "SELECT key, id, name, country, admin1, admin2, latitude, longitude, population FROM (\n"
         "SELECT n.key, g.*, ROW_NUMBER() OVER (PARTITION BY n.key ORDER BY g.population DESC NULLS LAST, g.id) AS r\n"
         "FROM names n JOIN gazetteer g ON g.id = n.place_id WHERE n.key IN (" +
         placeholders + ")\n) WHERE r <= " + std::to_string(kGazetteerPlacesPerKey) + " ORDER BY key, r";
}

/// Moves a read value into its field; on failure keeps the reason and answers false.
template <class T>
bool into(std::expected<T, std::string>&& value, T& field, std::string& failure) {
  if (!value) {
    failure = std::move(value.error());
    return false;
  }
  field = std::move(*value);
  return true;
}

std::expected<GazetteerPlace, std::string> readPlace(sqlite3_stmt* row) {
  GazetteerPlace place;
  std::string failure;
  if (!into(textColumn(row, 0), place.key, failure) || !into(integerColumn(row, 1), place.id, failure) ||
      !into(textColumn(row, 2), place.name, failure) || !into(textColumn(row, 3), place.country, failure) ||
      !into(optionalText(row, 4), place.admin1, failure) || !into(optionalText(row, 5), place.admin2, failure) ||
      !into(numberColumn(row, 6), place.latitude, failure) || !into(numberColumn(row, 7), place.longitude, failure))
    return std::unexpected(failure);
  // A place whose population is not known is answered with 0 and ranks last, so one
  // such row no longer fails the lookup of every key.
  if (sqlite3_column_type(row, 8) != SQLITE_NULL && !into(integerColumn(row, 8), place.population, failure))
    return std::unexpected(failure);
  return place;
}

/// A JSON string; a text the file holds that is not UTF-8 reaches the page with U+FFFD.
void appendText(std::string& out, const std::string& text) {
  if (platform::isValidUtf8(text)) return db::appendJsonString(out, text);
  db::appendJsonString(out, platform::withReplacementCharacters(text));
}

void appendOptionalText(std::string& out, const std::optional<std::string>& text) {
  if (text) return appendText(out, *text);
  out += "null";
}

/// The shortest form that reads back as the same number, as the JSON library writes it:
/// a whole number keeps ".0", and a value JSON cannot hold is null.
void appendNumber(std::string& out, double number) {
  if (!std::isfinite(number)) {
    out += "null";
    return;
  }
  char digits[32];
  auto written = std::to_chars(digits, digits + sizeof digits, number);
  std::string_view text(digits, static_cast<std::size_t>(written.ptr - digits));
  out += text;
  if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

}  // namespace

std::expected<fs::path, std::string> gazetteer_path(const fs::path& resourceFolder) {
  if (resourceFolder.empty()) return std::unexpected(std::string("unknown path"));
  for (const auto* name : kFileNames) {
    auto file = resourceFolder / "resources" / name;
    std::error_code error;
    if (fs::is_regular_file(file, error)) return file;
  }
  return std::unexpected(errorText(ErrorKind::Gazetteer, "no gazetteer file in the app resources"));
}

std::expected<db::ConnectionHandle, std::string> open_gazetteer(const fs::path& file) {
  sqlite3* raw = nullptr;
  auto code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  db::ConnectionHandle connection(raw);
  if (code != SQLITE_OK)
    return std::unexpected(errorText(ErrorKind::Gazetteer, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code)));
  return connection;
}

std::expected<GazetteerInfo, std::string> gazetteer_info(const fs::path& resourceFolder) {
  auto file = gazetteer_path(resourceFolder);
  if (!file) return std::unexpected(file.error());
  auto connection = open_gazetteer(*file);
  if (!connection) return std::unexpected(connection.error());
  GazetteerInfo info;
  auto entries = countEntries(connection->get());
  if (!entries) return std::unexpected(entries.error());
  info.entries = *entries;
  std::array<std::string*, 3> targets = {&info.edition, &info.source, &info.license};
  for (std::size_t i = 0; i < kMetaKeys.size(); ++i) {
    auto value = metaValue(connection->get(), kMetaKeys[i]);
    if (!value) return std::unexpected(value.error());
    *targets[i] = std::move(*value);
  }
  return info;
}

std::expected<std::vector<GazetteerPlace>, std::string> gazetteer_lookup(const fs::path& resourceFolder,
                                                                         const std::vector<std::string>& keys) {
  auto file = gazetteer_path(resourceFolder);
  if (!file) return std::unexpected(file.error());
  if (keys.empty()) return std::vector<GazetteerPlace>{};
  if (keys.size() > kGazetteerKeyLimit)
    return std::unexpected(
        errorText(ErrorKind::Gazetteer, "at most " + std::to_string(kGazetteerKeyLimit) + " names per lookup"));
  auto connection = open_gazetteer(*file);
  if (!connection) return std::unexpected(connection.error());
  auto statement = prepare(connection->get(), lookupStatement(keys.size()));
  if (!statement) return std::unexpected(statement.error());
  for (std::size_t i = 0; i < keys.size(); ++i)
    sqlite3_bind_text(statement->get(), static_cast<int>(i + 1), keys[i].data(), static_cast<int>(keys[i].size()),
                      SQLITE_STATIC);
  std::vector<GazetteerPlace> places;
  for (;;) {
    auto step = sqlite3_step(statement->get());
    if (step == SQLITE_DONE) break;
    if (step != SQLITE_ROW) return std::unexpected(std::string(sqlite3_errmsg(connection->get())));
    auto place = readPlace(statement->get());
    if (!place) return std::unexpected(place.error());
    places.push_back(std::move(*place));
  }
  return places;
}

platform::JsonText infoJson(const GazetteerInfo& info) {
  nlohmann::ordered_json json{
      {"edition", info.edition}, {"entries", info.entries}, {"source", info.source}, {"license", info.license}};
  return {json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)};
}

platform::JsonText placesJson(const std::vector<GazetteerPlace>& places) {
  // Written out by hand: a lookup of 1,000 keys may answer 50,000 places, and building
  // them as JSON values first would take longer than the lookup itself.
  std::string out = "[";
  for (const auto& place : places) {
    if (out.size() > 1) out += ',';
    out += "{\"key\":";
    appendText(out, place.key);
    out += ",\"id\":" + std::to_string(place.id) + ",\"name\":";
    appendText(out, place.name);
    out += ",\"country\":";
    appendText(out, place.country);
    out += ",\"admin1\":";
    appendOptionalText(out, place.admin1);
    out += ",\"admin2\":";
    appendOptionalText(out, place.admin2);
    out += ",\"latitude\":";
    appendNumber(out, place.latitude);
    out += ",\"longitude\":";
    appendNumber(out, place.longitude);
    out += ",\"population\":" + std::to_string(place.population) + "}";
  }
  out += ']';
  return {std::move(out)};
}

}  // namespace verdalin::geocode
