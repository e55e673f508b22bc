#include "migration_tracks.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "backend/db/query.hpp"
#include "backend/db/sql_values.hpp"

namespace verdalin::maps {
namespace {

// The ten fact types that make stops, with their order among facts of one day.
constexpr std::array<std::string_view, 10> kStopTypes{"BIRT", "BAPM", "CHR", "RESI", "MARR",
                                                      "EMIG", "IMMI", "DEAT", "BURI", "CREM"};
constexpr std::array<int, 10> kSameDayRanks{0, 1, 1, 5, 5, 5, 5, 8, 9, 9};

// One row per fact and person, as every map read sees the placed facts: a couple's fact
// for each partner that is set, and once for one person on both sides.
constexpr const char* kRowsSql = R"sql(
WITH ev AS (
  SELECT f.id AS fid, f.place_id, f.type, f.owner_id AS pid, f.date1, f.sort_date, f.sort_order FROM facts f
    WHERE f.owner_type = 'person' AND f.place_id IS NOT NULL
  UNION ALL
  SELECT f.id, f.place_id, f.type, r.person1_id, f.date1, f.sort_date, f.sort_order
    FROM facts f JOIN relationships r ON r.id = f.owner_id
    WHERE f.owner_type = 'relationship' AND r.person1_id IS NOT NULL AND f.place_id IS NOT NULL
  UNION ALL
  SELECT f.id, f.place_id, f.type, r.person2_id, f.date1, f.sort_date, f.sort_order
    FROM facts f JOIN relationships r ON r.id = f.owner_id
    WHERE f.owner_type = 'relationship' AND r.person2_id IS NOT NULL AND r.person2_id IS NOT r.person1_id
      AND f.place_id IS NOT NULL
)
SELECT ev.fid, ev.type, ev.pid,
  CASE WHEN ev.date1 GLOB '[0-9][0-9][0-9][0-9]*' THEN CAST(substr(ev.date1, 1, 4) AS INTEGER) END,
  ev.sort_date, ev.sort_order, ev.place_id, p.name, p.latitude, p.longitude
FROM ev JOIN places p ON p.id = ev.place_id
WHERE ev.type IN (SELECT value FROM json_each(?)))sql";

enum Column { Fid, Type, Pid, Year, SortDate, SortOrder, PlaceId, PlaceName, Latitude, Longitude };

std::string_view textOf(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : "";
}

std::string jsonOf(sqlite3_stmt* statement, int column) {
  std::string out;
  db::appendColumnJson(out, statement, column);
  return out;
}

bool isCoordinate(sqlite3_stmt* statement, int column) {
  int type = sqlite3_column_type(statement, column);
  return (type == SQLITE_INTEGER || type == SQLITE_FLOAT) && std::isfinite(sqlite3_column_double(statement, column));
}

/// The day number of a bare year, on the scale of a fact's `sort_date`.
double approxDayNumber(std::int64_t year) { return std::floor(365.2425 * static_cast<double>(year + 4712)) + 1; }

struct Place {
  std::string json{};  // [id, name, lat, lon]
  std::string idJson{};
  std::string nameJson{};
  bool placed = false;
  std::uint64_t missing = 0;
  int number = -1;  // among the places of stops
};

struct Row {
  std::string fid{};
  std::string fidJson{};
  int type = 0;
  int person = 0;
  int place = 0;
  std::optional<std::int64_t> year{};
  double key = 0;
  double order = 0;
};

struct Person {
  std::string id{};
  std::string json{};
  std::vector<int> dated{};  // row numbers
  std::int64_t firstYear = 0;
};

// Lookups by the row's own text, without a copy of it.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
using TextSet = std::unordered_set<std::string, TextHash, std::equal_to<>>;

/// Numbers texts in order of first sight.
template <class Item>
class Numbered {
 public:
  template <class Make>
  int find(std::string_view key, Make make) {
    auto known = numbers_.find(key);
    if (known != numbers_.end()) return known->second;
    int number = static_cast<int>(items_.size());
    numbers_.emplace(std::string(key), number);
    items_.push_back(make());
    return number;
  }
  std::vector<Item>& items() { return items_; }

 private:
  std::unordered_map<std::string, int, TextHash, std::equal_to<>> numbers_;
  std::vector<Item> items_;
};

class TrackReader {
 public:
  explicit TrackReader(const TrackScope& scope)
      : hidden_(scope.hidden.begin(), scope.hidden.end()),
        excluded_(scope.excluded.begin(), scope.excluded.end()),
        undatedKept_(scope.undatedKept) {
    if (scope.persons) persons_.emplace(scope.persons->begin(), scope.persons->end());
  }

  std::size_t take(sqlite3_stmt* statement) {
    auto fid = textOf(statement, Fid);
    auto pid = textOf(statement, Pid);
    // A shared fact goes for both partners when one of them is protected.
    if (hidden_.contains(pid)) dropped_.emplace(fid);
    if (persons_ && !persons_->contains(pid)) return bytes_;
    if (excluded_.contains(pid)) return bytes_;
    auto typeName = textOf(statement, Type);
    int type = static_cast<int>(std::find(kStopTypes.begin(), kStopTypes.end(), typeName) - kStopTypes.begin());
    int place = places_.find(textOf(statement, PlaceId), [&] {
      Place made{.idJson = jsonOf(statement, PlaceId), .nameJson = jsonOf(statement, PlaceName),
                 .placed = isCoordinate(statement, Latitude) && isCoordinate(statement, Longitude)};
      made.json = "[" + made.idJson + "," + made.nameJson + "," + jsonOf(statement, Latitude) + "," +
                  jsonOf(statement, Longitude) + "]";
      return made;
    });
    int person = people_.find(pid, [&] { return Person{.id = std::string(pid), .json = jsonOf(statement, Pid)}; });
    Row row{.fid = std::string(fid), .fidJson = jsonOf(statement, Fid), .type = type, .person = person, .place = place};
    if (sqlite3_column_type(statement, Year) != SQLITE_NULL) {
      row.year = sqlite3_column_int64(statement, Year);
      row.key = sqlite3_column_type(statement, SortDate) == SQLITE_NULL ? approxDayNumber(*row.year)
                                                                        : sqlite3_column_double(statement, SortDate);
      row.order = sqlite3_column_double(statement, SortOrder);
    }
    bytes_ += row.fidJson.size() + pid.size() + 24;
    rows_.push_back(std::move(row));
    return bytes_;
  }

  platform::JsonText answer() {
    std::string undated;
    std::uint64_t undatedCount = 0;
    for (int number = 0; number < static_cast<int>(rows_.size()); ++number) {
      const auto& row = rows_[number];
      if (dropped_.contains(row.fid)) continue;
      auto& place = places_.items()[row.place];
      if (!place.placed) {
        ++place.missing;
      } else if (!row.year) {
        if (undatedCount++ >= undatedKept_) continue;
        if (!undated.empty()) undated.push_back(',');
        undated += "[" + row.fidJson + ",\"" + std::string(kStopTypes[row.type]) + "\"," +
                   people_.items()[row.person].json + "," + place.nameJson + "]";
      } else {
        people_.items()[row.person].dated.push_back(number);
      }
    }
    auto tracks = trackOrder();
    std::string out = "{\"types\":[";
    for (std::size_t i = 0; i < kStopTypes.size(); ++i) out += (i ? ",\"" : "\"") + std::string(kStopTypes[i]) + "\"";
    std::string placesJson;
    std::string tracksJson;
    for (int person : tracks) writeTrack(people_.items()[person], tracksJson, placesJson);
    out += "],\"places\":[" + placesJson + "],\"tracks\":[" + tracksJson + "],\"undated\":[" + undated + "],\"missing\":[";
    bool first = true;
    for (const auto& place : places_.items()) {
      if (place.missing == 0) continue;
      out += (first ? "[" : ",[") + place.idJson + "," + place.nameJson + "," + std::to_string(place.missing) + "]";
      first = false;
    }
    out += "]}";
    return platform::JsonText{std::move(out)};
  }

 private:
  /// Sorts each person's facts by day, same-day rank and order, keeping equal ones in
  /// row order, and answers the persons with facts by first stop year, then id.
  std::vector<int> trackOrder() {
    std::vector<int> withFacts;
    for (int number = 0; number < static_cast<int>(people_.items().size()); ++number) {
      auto& person = people_.items()[number];
      if (person.dated.empty()) continue;
      std::stable_sort(person.dated.begin(), person.dated.end(), [&](int a, int b) {
        const auto& x = rows_[a];
        const auto& y = rows_[b];
        if (x.key != y.key) return x.key < y.key;
        if (kSameDayRanks[x.type] != kSameDayRanks[y.type]) return kSameDayRanks[x.type] < kSameDayRanks[y.type];
        return x.order < y.order;
      });
      person.firstYear = *rows_[person.dated.front()].year;
      withFacts.push_back(number);
    }
    std::sort(withFacts.begin(), withFacts.end(), [&](int a, int b) {
      const auto& x = people_.items()[a];
      const auto& y = people_.items()[b];
      return x.firstYear != y.firstYear ? x.firstYear < y.firstYear : x.id < y.id;
    });
    return withFacts;
  }

  /// A run of facts at one place is one stop, with the first fact's type and year.
  void writeTrack(const Person& person, std::string& tracks, std::string& places) {
    tracks += (tracks.empty() ? "[" : ",[") + person.json;
    int lastPlace = -1;
    for (int number : person.dated) {
      const auto& row = rows_[number];
      if (row.place == lastPlace) continue;
      lastPlace = row.place;
      auto& place = places_.items()[row.place];
      if (place.number < 0) {
        place.number = placeCount_++;
        places += (place.number ? "," : "") + place.json;
      }
      tracks += "," + row.fidJson + "," + std::to_string(row.type) + "," + std::to_string(place.number) + "," +
                std::to_string(*row.year);
    }
    tracks.push_back(']');
  }

  TextSet hidden_;
  std::optional<TextSet> persons_;
  TextSet excluded_;
  std::uint64_t undatedKept_;
  TextSet dropped_;
  Numbered<Place> places_;
  Numbered<Person> people_;
  std::vector<Row> rows_;
  std::size_t bytes_ = 0;
  int placeCount_ = 0;
};

}  // namespace

std::expected<platform::JsonText, std::string> migration_tracks(db::Trees& trees, const std::string& tree,
                                                                const TrackScope& scope) {
  TrackReader reader(scope);
  platform::Json types = platform::Json::array();
  for (auto type : kStopTypes) types.push_back(std::string(type));
  auto read = db::read_each_row(trees, tree, kRowsSql, {types.dump()},
                                [&](sqlite3_stmt* statement) { return reader.take(statement); });
  if (!read) return std::unexpected(read.error());
  return reader.answer();
}

}  // namespace verdalin::maps
