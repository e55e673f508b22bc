#include "migration_tracks.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <utility>

#include "backend/db/query.hpp"
#include "backend/db/sql_values.hpp"
#include "backend/db/side_readers.hpp"
#include "backend/db/tree_readers.hpp"
#include "platform/core/utf8.hpp"

namespace verdalin::maps {
namespace {

// The ten fact types that make stops, with their order among facts of one day.
constexpr std::array<std::string_view, 10> kStopTypes{"BIRT", "BAPM", "CHR", "RESI", "MARR",
                                                      "EMIG", "IMMI", "DEAT", "BURI", "CREM"};
constexpr std::array<int, 10> kSameDayRanks{0, 1, 1, 5, 5, 5, 5, 8, 9, 9};

/// Up to four bytes of a text as one number, the first lowest.
constexpr std::uint32_t packedType(std::string_view type) {
  std::uint32_t packed = 0;
  for (std::size_t i = 0; i < type.size() && i < 4; ++i)
    packed |= static_cast<std::uint32_t>(static_cast<unsigned char>(type[i])) << (8 * i);
  return packed;
}
constexpr std::array<std::uint32_t, 10> kPackedStopTypes = [] {
  std::array<std::uint32_t, 10> packed{};
  for (std::size_t i = 0; i < packed.size(); ++i) packed[i] = packedType(kStopTypes[i]);
  return packed;
}();

/// The number of a fact type among the stop types, or their count for any other: every
/// row's type is asked, and a number compares at less cost than a text.
std::size_t stopTypeOf(std::string_view type) {
  if (type.size() < 3 || type.size() > 4) return kStopTypes.size();
  auto packed = packedType(type);
  for (std::size_t i = 0; i < kStopTypes.size(); ++i)
    if (packed == kPackedStopTypes[i] && type.size() == kStopTypes[i].size()) return i;
  return kStopTypes.size();
}

// One row per fact and person, as every map read sees the placed facts: a couple's fact
// for each partner that is set, and once for one person on both sides. Most rows are a
// person's own, read in table order, which beats the type index when nearly all are read;
// their type is checked as they are read, which costs less than a lookup in the statement.
// The persons' rows are read in stretches of the table side by side, and put together in
// table order, followed by the couples' rows: the order one statement of the three reads
// would give.
constexpr const char* kPersonRowsSql = R"sql(
SELECT f.id, f.type, f.owner_id, f.date1, f.sort_date, f.sort_order, f.place_id, 0 FROM facts f NOT INDEXED
  WHERE f.rowid BETWEEN ?1 AND ?2 AND f.owner_type = 'person' AND f.place_id IS NOT NULL)sql";
constexpr const char* kCoupleRowsSql = R"sql(
SELECT f.id, f.type, r.person1_id, f.date1, f.sort_date, f.sort_order, f.place_id, 1
  FROM facts f JOIN relationships r ON r.id = f.owner_id
  WHERE f.owner_type = 'relationship' AND r.person1_id IS NOT NULL AND f.place_id IS NOT NULL
    AND f.type IN (SELECT value FROM json_each(?1))
UNION ALL
SELECT f.id, f.type, r.person2_id, f.date1, f.sort_date, f.sort_order, f.place_id, 1
  FROM facts f JOIN relationships r ON r.id = f.owner_id
  WHERE f.owner_type = 'relationship' AND r.person2_id IS NOT NULL AND r.person2_id IS NOT r.person1_id
    AND f.place_id IS NOT NULL AND f.type IN (SELECT value FROM json_each(?1)))sql";
// Apart, each end is one step down the table's tree; together they scan every row.
constexpr const char* kFactRowidsSql =
    "SELECT (SELECT min(rowid) FROM facts), (SELECT max(rowid) FROM facts), (SELECT max(rowid) FROM places)";
enum RowColumn { Fid, Type, Pid, Date1, SortDate, SortOrder, PlaceId, Shared };

constexpr const char* kPlacesSql =
    "SELECT id, name, latitude, longitude FROM places WHERE id IN (SELECT value FROM json_each(?))";
constexpr const char* kAllPlacesSql = "SELECT id, name, latitude, longitude FROM places";
enum PlaceColumn { Id, Name, Latitude, Longitude };

std::string_view textOf(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : "";
}

void appendText(std::string& out, std::string_view text) {
  if (platform::isValidUtf8(text)) db::appendJsonString(out, text);
  else db::appendJsonString(out, platform::withReplacementCharacters(text));
}

std::string pageText(std::string_view text) {
  return platform::isValidUtf8(text) ? std::string(text) : platform::withReplacementCharacters(text);
}

template <class Number>
void appendNumber(std::string& out, Number number) {
  char digits[24];
  auto written = std::to_chars(digits, digits + sizeof digits, number);
  out.append(digits, written.ptr);
}

bool isCoordinate(sqlite3_stmt* statement, int column) {
  int type = sqlite3_column_type(statement, column);
  return (type == SQLITE_INTEGER || type == SQLITE_FLOAT) && std::isfinite(sqlite3_column_double(statement, column));
}

/// The year of a fact's first date: its first four characters when they are digits.
std::optional<std::int64_t> yearOf(std::string_view date1) {
  if (date1.size() < 4) return std::nullopt;
  std::int64_t year = 0;
  for (char c : date1.substr(0, 4)) {
    if (c < '0' || c > '9') return std::nullopt;
    year = year * 10 + (c - '0');
  }
  return year;
}

/// The day number of a bare year, on the scale of a fact's `sort_date`.
double approxDayNumber(std::int64_t year) { return std::floor(365.2425 * static_cast<double>(year + 4712)) + 1; }

// Lookups by the row's own text, without a copy of it.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
using TextSet = std::unordered_set<std::string, TextHash, std::equal_to<>>;

/// Texts numbered in order of first sight. The numbers lie in an open-addressed table probed
/// by the text's hash, each slot with part of the hash beside the number, and the texts one
/// after the other in one buffer: a read looks up the place of every row, and each text
/// held apart, or a hash in a list of its own, costs that lookup another cache miss.
class Numbered {
 public:
  int find(std::string_view text) {
    if (2 * (size() + 1) > slots_.size()) grow();
    auto hash = hashOf(text);
    auto slot = probe(text, hash);
    if (slots_[slot].number != 0) return slots_[slot].number - 1;
    int number = static_cast<int>(size());
    slots_[slot] = {hash, number + 1};
    text_.append(text);
    ends_.push_back(text_.size());
    return number;
  }
  /// Makes room for `count` texts in all.
  void reserve(std::size_t count) {
    while (2 * (count + 1) > slots_.size()) grow();
    ends_.reserve(count);
  }
  /// Numbers the texts of `later` on after these without looking any up: a text of both
  /// then has two numbers, and `later`'s can be read by number but not found by text.
  void appendUnlooked(const Numbered& later) {
    auto start = text_.size();
    text_ += later.text_;
    for (auto end : later.ends_) ends_.push_back(start + end);
  }
  std::optional<int> known(std::string_view text) const {
    if (slots_.empty()) return std::nullopt;
    const auto& held = slots_[probe(text, hashOf(text))];
    return held.number == 0 ? std::nullopt : std::optional<int>(held.number - 1);
  }
  std::size_t size() const { return ends_.size(); }
  std::string_view text(std::size_t number) const {
    std::size_t start = number == 0 ? 0 : ends_[number - 1];
    return std::string_view(text_).substr(start, ends_[number] - start);
  }

 private:
  struct Slot {
    std::uint32_t hash;
    int number;  // number + 1; 0 is empty
  };

  static std::uint32_t hashOf(std::string_view text) {
    auto hash = std::hash<std::string_view>{}(text);
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
  }
  /// The slot that holds the text's number, or the empty slot where it would go.
  std::size_t probe(std::string_view text, std::uint32_t hash) const {
    std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
      const auto& held = slots_[slot];
      if (held.number == 0 || (held.hash == hash && this->text(held.number - 1) == text)) return slot;
    }
  }
  void grow() {
    std::vector<Slot> old(std::max<std::size_t>(64, 2 * slots_.size()), Slot{0, 0});
    old.swap(slots_);
    std::size_t mask = slots_.size() - 1;
    for (const auto& held : old) {
      if (held.number == 0) continue;
      auto slot = held.hash & mask;
      while (slots_[slot].number != 0) slot = (slot + 1) & mask;
      slots_[slot] = held;
    }
  }

  std::vector<Slot> slots_;
  std::string text_;  // the texts one after the other
  std::vector<std::size_t> ends_;  // where each text ends in text_
};

struct Place {
  bool exists = false;
  bool placed = false;
  // As the page reads them: bytes that are not UTF-8 become replacement characters.
  std::string id{};
  std::string name{};
  double latitude = 0;
  double longitude = 0;
  std::uint64_t missing = 0;

  /// The place of a row of the places statements.
  static Place of(sqlite3_stmt* statement) {
    Place place{.exists = true, .placed = isCoordinate(statement, Latitude) && isCoordinate(statement, Longitude)};
    place.id = pageText(textOf(statement, Id));
    place.name = pageText(textOf(statement, Name));
    if (place.placed) {
      place.latitude = sqlite3_column_double(statement, Latitude);
      place.longitude = sqlite3_column_double(statement, Longitude);
    }
    return place;
  }
  std::size_t bytes() const { return sizeof(Place) + id.size() + name.size(); }
};

/// Makes the elements of a vector that grows by `resize` without setting them: the rows
/// of all stretches are put together in room that their copies fill side by side, and
/// setting it first would touch every page of it on one thread.
template <class T>
struct Unset : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = Unset<U>;
  };
  Unset() = default;
  template <class U>
  Unset(const Unset<U>&) noexcept {}
  template <class U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <class U, class... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
};

// Made whole where it is read: it has no defaults, so room made for rows is left unset.
struct Row {
  std::uint32_t fidStart;  // in the reader's text of fact ids
  std::uint32_t fidSize;
  int person;
  int place;
  std::int32_t year;
  std::int8_t type;
  bool shared : 1;  // a couple's fact, with a row per partner
  bool dated : 1;
  bool validFid : 1;  // the fact id is UTF-8 as it stands
  bool uuidFid : 1;  // the fact id is a UUID
  double key;
  double order;
};

/// Text as the page reads it: bytes that are not UTF-8 become replacement characters. Whether
/// they are is known from the reading of the rows, while the text was at hand.
std::string_view validText(std::string_view text, bool valid, std::string& replaced) {
  if (valid) return text;
  replaced = platform::withReplacementCharacters(text);
  return replaced;
}

/// Each byte's worth as a lower-case hexadecimal digit; 16 for a hyphen, 17 for anything else.
constexpr std::array<std::uint8_t, 256> kUuidDigits = [] {
  std::array<std::uint8_t, 256> digits{};
  digits.fill(17);
  for (int c = 0; c < 10; ++c) digits['0' + c] = static_cast<std::uint8_t>(c);
  for (int c = 0; c < 6; ++c) digits['a' + c] = static_cast<std::uint8_t>(10 + c);
  digits['-'] = 16;
  return digits;
}();
// Where the hexadecimal digits of each of a UUID's 16 bytes start in its text.
constexpr std::array<std::uint8_t, 16> kUuidByteStarts{0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};

/// Whether the id is a UUID as the program writes them: 32 lower-case hexadecimal digits
/// in groups of 8, 4, 4, 4 and 12 joined by hyphens. Every row's fact id is asked, so
/// each character is looked up without a branch of its own.
bool isUuidText(std::string_view id) {
  if (id.size() != 36 || id[8] != '-' || id[13] != '-' || id[18] != '-' || id[23] != '-') return false;
  unsigned others = 0;
  unsigned hyphens = 0;
  for (char c : id) {
    auto digit = kUuidDigits[static_cast<unsigned char>(c)];
    others |= digit >> 4 & digit;  // 17 has its low bit set, 16 not
    hyphens += digit == 16;
  }
  return others == 0 && hyphens == 4;
}

/// The 16 bytes of a UUID text that `isUuidText` accepts.
std::array<char, 16> uuidBytes(std::string_view id) {
  std::array<char, 16> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    auto at = kUuidByteStarts[i];
    bytes[i] = static_cast<char>(kUuidDigits[static_cast<unsigned char>(id[at])] << 4 |
                                 kUuidDigits[static_cast<unsigned char>(id[at + 1])]);
  }
  return bytes;
}

/// Writes numbers and texts one after the other from a place in the answer's bytes, which
/// are made at their full size first: a section made apart would be copied in once more.
class Section {
 public:
  Section(platform::Bytes& out, std::size_t at) : out_(out), at_(at) {}
  void number(std::uint32_t value) { this->value(value); }
  template <class Number>
  void value(Number value) {
    // Of a size known here, so copied without a call.
    std::memcpy(out_.data() + at_, &value, sizeof value);
    at_ += sizeof value;
  }
  void text(std::string_view text) {
    std::memcpy(out_.data() + at_, text.data(), text.size());
    at_ += text.size();
  }

 private:
  platform::Bytes& out_;
  std::size_t at_;
};

/// Whose facts are read, looked up by each row's own text; shared by the readers of the stretches.
struct TrackFilters {
  explicit TrackFilters(const TrackScope& scope)
      : hidden(scope.hidden.begin(), scope.hidden.end()), excluded(scope.excluded.begin(), scope.excluded.end()) {
    if (scope.persons) persons.emplace(scope.persons->begin(), scope.persons->end());
  }
  TextSet hidden;
  std::optional<TextSet> persons;
  TextSet excluded;
};

/// Ids written one after the other with where each ends, or as 16 bytes each when all are UUIDs.
class IdList {
 public:
  /// `end` is where the texts before these end.
  IdList(Section& text, Section& ends, bool uuids, std::size_t end = 0)
      : text_(text), ends_(ends), uuids_(uuids), end_(static_cast<std::uint32_t>(end)) {}
  void add(std::string_view id) {
    if (uuids_) {
      text_.value(uuidBytes(id));
      return;
    }
    text_.text(id);
    ends_.number(end_ += static_cast<std::uint32_t>(id.size()));
  }

 private:
  Section& text_;
  Section& ends_;
  bool uuids_;
  std::uint32_t end_;
};

// Tracks enough for a thread of their own when the answer is taken out and written, and
// at most how many threads do that.
constexpr std::size_t kLeastTracksPerChunk = 8192;
constexpr std::size_t kMaxChunks = 4;
// Up to this many places, each stop's place number fits in 16 bits.
constexpr std::size_t kMostNarrowPlaces = 65536;

// How much a reader holds before it adds that to the count of all readers.
constexpr std::size_t kUnsharedBytes = 65536;

/// Runs `work` for each of the numbers 0 to `count` - 1, the first on this thread and the
/// others beside it, and returns once all are done.
template <class Work>
void sideBySide(std::size_t count, Work&& work) {
  std::vector<std::jthread> others;
  for (std::size_t i = 1; i < count; ++i) others.emplace_back([&work, i] { work(i); });
  if (count > 0) work(std::size_t{0});
}

/// Every row of the places table, by id.
struct PlaceRows {
  Numbered ids;
  std::vector<Place> places;
};

class TrackReader {
 public:
  /// `kept` counts what all readers of one answer keep, which the answer cap bounds.
  TrackReader(const TrackFilters& filters, std::uint64_t undatedKept, std::atomic<std::size_t>& kept)
      : filters_(filters), undatedKept_(undatedKept), bytes_(kept) {}

  std::size_t takeRow(sqlite3_stmt* statement) {
    auto type = stopTypeOf(textOf(statement, Type));
    if (type == kStopTypes.size()) return held();
    auto fid = textOf(statement, Fid);
    bool shared = sqlite3_column_int(statement, Shared) != 0;
    // A person's facts mostly come together, so the person is looked up once for them.
    if (auto pid = textOf(statement, Pid); !person_.known || pid != person_.id) {
      person_.id.assign(pid);
      person_.known = true;
      person_.hidden = filters_.hidden.contains(pid);
      person_.kept = (!filters_.persons || filters_.persons->contains(pid)) && !filters_.excluded.contains(pid);
      person_.number = -1;
    }
    if (person_.hidden) {
      // A shared fact goes for both partners when one of them is protected.
      if (shared) dropped_.emplace(fid);
      return held();
    }
    if (!person_.kept) return held();
    if (person_.number < 0) {
      person_.number = personIds_.find(person_.id);
      if (std::cmp_equal(person_.number, personValid_.size())) personValid_.push_back(platform::isValidUtf8(person_.id));
    }
    auto year = yearOf(textOf(statement, Date1));
    Row row{.fidStart = static_cast<std::uint32_t>(fids_.size()),
            .fidSize = static_cast<std::uint32_t>(fid.size()),
            .person = person_.number,
            .place = placeIds_.find(textOf(statement, PlaceId)),
            .year = static_cast<std::int32_t>(year.value_or(0)),
            .type = static_cast<std::int8_t>(type),
            .shared = shared,
            .dated = year.has_value(),
            .validFid = platform::isValidUtf8(fid),
            .uuidFid = isUuidText(fid),
            .key = 0,
            .order = 0};
    if (year) {
      row.key = sqlite3_column_type(statement, SortDate) == SQLITE_NULL ? approxDayNumber(*year)
                                                                        : sqlite3_column_double(statement, SortDate);
      row.order = sqlite3_column_double(statement, SortOrder);
    }
    fids_.insert(fids_.end(), fid.begin(), fid.end());
    rows_.push_back(row);
    return hold(fid.size() + sizeof(Row));
  }

  /// What a later stretch's persons and places are numbered here, and where its rows and
  /// fact ids go among these.
  struct Renumbered {
    std::vector<int> places{};
    std::vector<int> persons{};
    std::size_t rowsAt = 0;
    std::size_t fidsAt = 0;
  };

  /// Numbers the persons and places of the later stretches (`readers` after this one) on
  /// after these and makes room for their rows after these; `copyRows` then moves each
  /// stretch's rows in, side by side. Places are numbered in their order of first sight, as
  /// one reader of them all would, which orders the places without coordinates. A person
  /// keeps the number of the first stretch that has them, each stretch's others follow
  /// those of the stretches before: their numbers only group the rows, and most persons
  /// are in one stretch, so each is looked up in the stretches before, side by side,
  /// instead of entered into one table.
  std::vector<Renumbered> renumber(std::vector<TrackReader>& readers) {
    std::size_t rows = rows_.size();
    std::size_t fids = fids_.size();
    std::size_t places = placeIds_.size();
    for (std::size_t part = 1; part < readers.size(); ++part) places += readers[part].placeIds_.size();
    placeIds_.reserve(places);
    for (auto& later : readers) bytes_ += std::exchange(later.unshared_, 0);
    std::vector<Renumbered> renumbered(readers.size());
    std::vector<std::size_t> firstPerson(readers.size(), 0);
    for (std::size_t part = 1; part < readers.size(); ++part) {
      auto& later = readers[part];
      auto& numbers = renumbered[part];
      numbers.places.resize(later.placeIds_.size());
      for (std::size_t place = 0; place < numbers.places.size(); ++place)
        numbers.places[place] = placeIds_.find(later.placeIds_.text(place));
      firstPerson[part] = firstPerson[part - 1] + readers[part - 1].personIds_.size();
      numbers.rowsAt = rows;
      numbers.fidsAt = fids;
      rows += later.rows_.size();
      fids += later.fids_.size();
      dropped_.merge(later.dropped_);
    }
    sideBySide(readers.size() - 1, [&](std::size_t later) {
      auto part = later + 1;
      const auto& ids = readers[part].personIds_;
      auto& numbers = renumbered[part].persons;
      numbers.resize(ids.size());
      for (std::size_t person = 0; person < ids.size(); ++person) {
        numbers[person] = static_cast<int>(firstPerson[part] + person);
        for (std::size_t before = 0; before < part; ++before) {
          if (auto known = readers[before].personIds_.known(ids.text(person))) {
            numbers[person] = static_cast<int>(firstPerson[before]) + *known;
            break;
          }
        }
      }
    });
    for (std::size_t part = 1; part < readers.size(); ++part) {
      personIds_.appendUnlooked(readers[part].personIds_);
      personValid_.insert(personValid_.end(), readers[part].personValid_.begin(), readers[part].personValid_.end());
    }
    rows_.resize(rows);
    fids_.resize(fids);
    // The person of the last row read is looked up anew for any next row.
    person_ = {};
    return renumbered;
  }

  /// What all readers hold, as far as this one knows. Each adds what it holds to the
  /// shared count in parts, not row by row: the readers would take the count's cache line
  /// from one another at every row.
  std::size_t held() const { return bytes_.load(std::memory_order_relaxed) + unshared_; }
  std::size_t hold(std::size_t bytes) {
    unshared_ += bytes;
    if (unshared_ < kUnsharedBytes) return held();
    return bytes_ += std::exchange(unshared_, 0);
  }

  /// Moves a later stretch's rows into the room `renumber` made, in its numbers.
  void copyRows(const TrackReader& later, const Renumbered& numbers) {
    std::memcpy(fids_.data() + numbers.fidsAt, later.fids_.data(), later.fids_.size());
    auto fidOffset = static_cast<std::uint32_t>(numbers.fidsAt);
    for (std::size_t i = 0; i < later.rows_.size(); ++i) {
      Row row = later.rows_[i];
      row.fidStart += fidOffset;
      row.person = numbers.persons[row.person];
      row.place = numbers.places[row.place];
      rows_[numbers.rowsAt + i] = row;
    }
  }

  std::size_t placeCount() const { return placeIds_.size(); }

  /// Makes room for `rows` rows with UUIDs for fact ids: room not used is never touched,
  /// and rows that grow in steps are copied at each.
  void reserve(std::size_t rows) {
    rows_.reserve(rows);
    fids_.reserve(36 * rows);
  }

  /// Makes room for the places the rows name; with `withIds`, answers their ids as JSON for
  /// a read of only those.
  std::string startPlaces(bool withIds) {
    places_.resize(placeIds_.size());
    if (!withIds) return {};
    platform::Json ids = platform::Json::array();
    for (std::size_t place = 0; place < placeIds_.size(); ++place) ids.push_back(placeIds_.text(place));
    return ids.dump(-1, ' ', false, platform::Json::error_handler_t::replace);
  }

  std::size_t takePlace(sqlite3_stmt* statement) {
    auto number = placeIds_.known(textOf(statement, Id));
    if (!number) return bytes_;
    auto& place = places_[*number];
    place = Place::of(statement);
    return bytes_ += place.bytes();
  }

  /// Takes the places the rows name from every row of the table, found by id.
  void takePlaces(PlaceRows& table) {
    places_.resize(placeIds_.size());
    for (std::size_t place = 0; place < places_.size(); ++place)
      if (auto row = table.ids.known(placeIds_.text(place))) places_[place] = std::move(table.places[*row]);
  }

  platform::Bytes answer() {
    // Whether each place makes stops, looked up in a list small enough to stay in the cache.
    std::vector<std::int8_t> placeKind(places_.size());
    for (std::size_t i = 0; i < places_.size(); ++i) placeKind[i] = places_[i].exists ? (places_[i].placed ? 2 : 1) : 0;
    // The dated rows move to the front of the rows, in their order.
    std::size_t dated = 0;
    std::string undated;
    std::uint64_t undatedCount = 0;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      Row row = rows_[i];
      // A fact whose place row is gone is left out.
      if (placeKind[row.place] == 0 || (row.shared && dropped_.contains(fidOf(row)))) continue;
      if (placeKind[row.place] == 1) {
        ++places_[row.place].missing;
      } else if (!row.dated) {
        if (undatedCount++ >= undatedKept_) continue;
        undated += undated.empty() ? "[" : ",[";
        appendText(undated, fidOf(row));
        undated += ",\"";
        undated += kStopTypes[row.type];
        undated += "\",";
        appendText(undated, personIds_.text(row.person));
        undated.push_back(',');
        db::appendJsonString(undated, places_[row.place].name);
        undated.push_back(']');
      } else {
        rows_[dated++] = row;
      }
    }
    rows_.resize(dated);
    groupByPerson();
    return write(trackOrder(), undated);
  }

 private:
  std::string_view fidOf(std::uint32_t start, std::uint32_t size) const { return {fids_.data() + start, size}; }
  std::string_view fidOf(const Row& row) const { return fidOf(row.fidStart, row.fidSize); }

  /// The numbers of the dated rows in person order, from one counting pass, each person's
  /// in row order.
  void groupByPerson() {
    std::size_t persons = personIds_.size();
    personStarts_.assign(persons + 1, 0);
    for (const auto& row : rows_) ++personStarts_[row.person + 1];
    for (std::size_t person = 0; person < persons; ++person) personStarts_[person + 1] += personStarts_[person];
    std::vector<int> next(personStarts_.begin(), personStarts_.end() - 1);
    grouped_.resize(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i) grouped_[next[rows_[i].person]++] = static_cast<int>(i);
  }

  /// Sorts each person's facts by day, same-day rank and order, keeping equal ones in
  /// row order, and answers the persons with facts by first stop year, then id. A person
  /// has few facts, so each is put in place by a plain insertion. The persons are taken in
  /// stretches side by side, each sorted apart, and the stretches merged: no two persons
  /// share an id, so any sort gives the one order.
  std::vector<int> trackOrder() {
    auto before = [](const Row& x, const Row& y) {
      if (x.key != y.key) return x.key < y.key;
      if (kSameDayRanks[x.type] != kSameDayRanks[y.type]) return kSameDayRanks[x.type] < kSameDayRanks[y.type];
      return x.order < y.order;
    };
    auto id = [&](std::size_t person) { return personIds_.text(person); };
    std::size_t persons = personIds_.size();
    // Ids made by one program share their first bytes, so the keys' prefixes start after
    // what all ids share: the rest has the same byte order.
    auto parts = std::clamp<std::size_t>(persons / kLeastTracksPerChunk, 1, kMaxChunks);
    auto partStart = [&](std::size_t part) { return persons * part / parts; };
    std::vector<std::size_t> sharedIn(parts, persons == 0 ? 0 : id(0).size());
    sideBySide(parts, [&](std::size_t part) {
      auto& shared = sharedIn[part];
      for (std::size_t person = partStart(part); person < partStart(part + 1); ++person) {
        auto text = id(person);
        shared = std::min(shared, text.size());
        shared = static_cast<std::size_t>(std::mismatch(text.begin(), text.begin() + shared, id(0).begin()).first - text.begin());
      }
    });
    std::size_t shared = *std::min_element(sharedIn.begin(), sharedIn.end());
    // Most ties of year are settled by the keys' own prefixes, without a visit to the ids.
    auto less = [&](const TrackKey& x, const TrackKey& y) {
      if (x.year != y.year) return x.year < y.year;
      if (x.prefix != y.prefix) return x.prefix < y.prefix;
      return id(x.person) < id(y.person);
    };
    std::vector<std::vector<TrackKey>> keys(parts);
    sideBySide(parts, [&](std::size_t part) {
      auto& own = keys[part];
      own.reserve(partStart(part + 1) - partStart(part));
      for (std::size_t person = partStart(part); person < partStart(part + 1); ++person) {
        int first = personStarts_[person];
        int end = personStarts_[person + 1];
        if (first == end) continue;
        for (int i = first + 1; i < end; ++i) {
          int row = grouped_[i];
          int j = i;
          for (; j > first && before(rows_[row], rows_[grouped_[j - 1]]); --j) grouped_[j] = grouped_[j - 1];
          grouped_[j] = row;
        }
        own.push_back({rows_[grouped_[first]].year, idPrefix(id(person).substr(shared)), static_cast<int>(person)});
      }
      std::sort(own.begin(), own.end(), less);
    });
    for (std::size_t part = 1; part < parts; ++part) {
      std::vector<TrackKey> merged(keys[0].size() + keys[part].size());
      std::merge(keys[0].begin(), keys[0].end(), keys[part].begin(), keys[part].end(), merged.begin(), less);
      keys[0].swap(merged);
    }
    std::vector<int> order(keys[0].size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = keys[0][i].person;
    return order;
  }

  struct TrackKey {
    std::int32_t year;
    std::uint64_t prefix;
    int person;
  };

  /// The first eight bytes of an id as one number, in the id's byte order: a shorter id
  /// is padded with zero bytes, which keeps it before every longer id it begins.
  static std::uint64_t idPrefix(std::string_view id) {
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 8; ++i) prefix = (prefix << 8) | (i < id.size() ? static_cast<unsigned char>(id[i]) : 0u);
    return prefix;
  }

  /// Calls `stop` with each fact of the person's sorted facts that makes a stop: a run of
  /// facts at one place is one stop, with the first fact's type and year.
  template <class Stop>
  void forEachStop(int person, Stop&& stop) const {
    int lastPlace = -1;
    for (int k = personStarts_[person]; k < personStarts_[person + 1]; ++k) {
      const auto& fact = rows_[grouped_[k]];
      if (fact.place == lastPlace) continue;
      lastPlace = fact.place;
      stop(fact);
    }
  }

  /// A stop as the answer writes it, taken out of the rows in track order.
  struct TrackStop {
    std::uint32_t fidStart;
    std::uint32_t fidSize;
    int place;
    std::int32_t year;
    std::int8_t type;
    bool validFid;
    bool uuidFid;
  };

  /// One stretch of the tracks, which one thread takes out of the rows and writes: the
  /// rows of a track lie anywhere, and each walk of them waits on memory.
  struct TrackChunk {
    std::size_t firstTrack = 0;
    std::size_t endTrack = 0;
    std::vector<TrackStop> stops{};
    std::vector<std::uint32_t> stopCounts{};
    std::vector<int> newPlaces{};  // the places in order of their first stop here
    std::size_t personBytes = 0;
    std::size_t factIdBytes = 0;
    bool uuidPersons = true;
    bool uuidFactIds = true;
    // Where this stretch's part of each list starts, counted from the list's start.
    std::size_t stopsBefore = 0;
    std::size_t personBytesBefore = 0;
    std::size_t factIdBytesBefore = 0;
  };

  void takeStops(const std::vector<int>& order, TrackChunk& chunk) const {
    std::vector<bool> seen(places_.size());
    std::string replaced;
    // As many stops as rows at most: room for them all is cheaper than growing in steps.
    std::size_t rows = 0;
    for (std::size_t track = chunk.firstTrack; track < chunk.endTrack; ++track)
      rows += static_cast<std::size_t>(personStarts_[order[track] + 1] - personStarts_[order[track]]);
    chunk.stops.reserve(rows);
    chunk.stopCounts.reserve(chunk.endTrack - chunk.firstTrack);
    for (std::size_t track = chunk.firstTrack; track < chunk.endTrack; ++track) {
      int person = order[track];
      auto id = validText(personIds_.text(person), personValid_[person], replaced);
      chunk.personBytes += id.size();
      chunk.uuidPersons = chunk.uuidPersons && isUuidText(id);
      std::uint32_t count = 0;
      forEachStop(person, [&](const Row& fact) {
        if (!seen[fact.place]) {
          seen[fact.place] = true;
          chunk.newPlaces.push_back(fact.place);
        }
        chunk.stops.push_back({fact.fidStart, fact.fidSize, fact.place, fact.year, fact.type, fact.validFid, fact.uuidFid});
        chunk.factIdBytes += validText(fidOf(fact), fact.validFid, replaced).size();
        chunk.uuidFactIds = chunk.uuidFactIds && fact.uuidFid;
        ++count;
      });
      chunk.stopCounts.push_back(count);
    }
  }

  /// The answer: the length of the JSON head, the head, padding to eight bytes, each
  /// place's latitude and longitude as 64-bit reals; then as 32-bit numbers how many stops
  /// each track has and where each person id, each stop's fact id, each place id and each
  /// place name ends; each stop's place number (16 bits where there are at most 65,536
  /// places, else 32), year (16 bits: a year is four digits) and type (8 bits), each list
  /// padded to four bytes; and last the texts of those ids and names, which the page cuts
  /// only when it reads them. The narrow lists keep the answer, which the page waits for in
  /// full, small. When every stop's fact id is a UUID, they come as 16 bytes each without
  /// ends: the page reads none of them for a map of flows, and they are the larger part of
  /// the answer. So do the person ids and the place ids when every one is a UUID: the page
  /// then orders the persons by their bytes and makes the texts of a few only. The places
  /// are numbered in order of first stop; as numbers and texts, not JSON, a page that reads
  /// a few of them makes no value for each. Numbers are in the machine's own byte order,
  /// which the page on the same machine reads as it stands. The tracks are taken in
  /// stretches side by side, measured together, and written side by side in place.
  platform::Bytes write(const std::vector<int>& order, const std::string& undated) {
    std::size_t tracks = order.size();
    auto chunkCount = std::clamp<std::size_t>(tracks / kLeastTracksPerChunk, 1, kMaxChunks);
    std::vector<TrackChunk> chunks(chunkCount);
    for (std::size_t i = 0; i < chunkCount; ++i) {
      chunks[i].firstTrack = tracks * i / chunkCount;
      chunks[i].endTrack = tracks * (i + 1) / chunkCount;
    }
    sideBySide(chunks.size(), [&](std::size_t chunk) { takeStops(order, chunks[chunk]); });

    std::vector<int> placeNumbers(places_.size(), -1);
    std::vector<int> stopPlaceOrder;  // the places in the order of their numbers
    std::size_t placeIdBytes = 0;
    std::size_t placeNameBytes = 0;
    bool uuidPlaces = true;
    std::size_t stops = 0;
    std::size_t personBytes = 0;
    std::size_t factIdBytes = 0;
    bool uuids = true;
    bool uuidPersons = true;
    for (auto& chunk : chunks) {
      for (int place : chunk.newPlaces) {
        int& placeNumber = placeNumbers[place];
        if (placeNumber >= 0) continue;
        placeNumber = static_cast<int>(stopPlaceOrder.size());
        stopPlaceOrder.push_back(place);
        const auto& held = places_[place];
        placeIdBytes += held.id.size();
        placeNameBytes += held.name.size();
        uuidPlaces = uuidPlaces && isUuidText(held.id);
      }
      chunk.stopsBefore = stops;
      chunk.personBytesBefore = personBytes;
      chunk.factIdBytesBefore = factIdBytes;
      stops += chunk.stops.size();
      personBytes += chunk.personBytes;
      factIdBytes += chunk.factIdBytes;
      uuids = uuids && chunk.uuidFactIds;
      uuidPersons = uuidPersons && chunk.uuidPersons;
    }
    std::size_t placeCount = stopPlaceOrder.size();
    if (uuids) factIdBytes = 16 * stops;
    if (uuidPersons) personBytes = 16 * tracks;
    if (uuidPlaces) placeIdBytes = 16 * placeCount;
    std::string head = "{\"types\":[";
    for (std::size_t i = 0; i < kStopTypes.size(); ++i) {
      head += i ? ",\"" : "\"";
      head += kStopTypes[i];
      head.push_back('"');
    }
    head += "],\"undated\":[" + undated + "],\"missing\":[";
    bool first = true;
    for (const auto& place : places_) {
      if (place.missing == 0) continue;
      head += first ? "[" : ",[";
      db::appendJsonString(head, place.id);
      head.push_back(',');
      db::appendJsonString(head, place.name);
      head.push_back(',');
      appendNumber(head, place.missing);
      head.push_back(']');
      first = false;
    }
    head += "],\"tracks\":";
    appendNumber(head, tracks);
    head += ",\"stops\":";
    appendNumber(head, stops);
    head += ",\"places\":";
    appendNumber(head, placeCount);
    head += ",\"personBytes\":";
    appendNumber(head, personBytes);
    head += ",\"factIdBytes\":";
    appendNumber(head, factIdBytes);
    head += ",\"placeIdBytes\":";
    appendNumber(head, placeIdBytes);
    head += ",\"placeNameBytes\":";
    appendNumber(head, placeNameBytes);
    bool widePlaces = placeCount > kMostNarrowPlaces;
    head += widePlaces ? ",\"placeBytes\":4" : ",\"placeBytes\":2";
    head += uuids ? ",\"uuidFactIds\":true" : ",\"uuidFactIds\":false";
    head += uuidPersons ? ",\"uuidPersonIds\":true" : ",\"uuidPersonIds\":false";
    head += uuidPlaces ? ",\"uuidPlaceIds\":true}" : ",\"uuidPlaceIds\":false}";

    auto padded = [](std::size_t size) { return (size + 3) / 4 * 4; };
    std::size_t factIdEndCount = uuids ? 0 : stops;
    std::size_t personEndCount = uuidPersons ? 0 : tracks;
    std::size_t placeIdEndCount = uuidPlaces ? 0 : placeCount;
    std::size_t placeBytes = widePlaces ? 4 : 2;
    std::size_t coordinatesAt = (4 + head.size() + 7) / 8 * 8;
    std::size_t stopCountsAt = coordinatesAt + 16 * placeCount;
    std::size_t personEndsAt = stopCountsAt + 4 * tracks;
    std::size_t factIdEndsAt = personEndsAt + 4 * personEndCount;
    std::size_t placeIdEndsAt = factIdEndsAt + 4 * factIdEndCount;
    std::size_t placeNameEndsAt = placeIdEndsAt + 4 * placeIdEndCount;
    std::size_t stopPlacesAt = placeNameEndsAt + 4 * placeCount;
    std::size_t stopYearsAt = stopPlacesAt + padded(placeBytes * stops);
    std::size_t stopTypesAt = stopYearsAt + padded(2 * stops);
    std::size_t personTextAt = stopTypesAt + padded(stops);
    std::size_t factIdTextAt = personTextAt + personBytes;
    std::size_t placeIdTextAt = factIdTextAt + factIdBytes;
    std::size_t placeNameTextAt = placeIdTextAt + placeIdBytes;
    platform::Bytes out(placeNameTextAt + placeNameBytes, ' ');
    Section start(out, 0);
    start.number(static_cast<std::uint32_t>(head.size()));
    start.text(head);
    {
      Section coordinates(out, coordinatesAt);
      Section placeIdText(out, placeIdTextAt);
      Section placeIdEnds(out, placeIdEndsAt);
      Section placeNameText(out, placeNameTextAt);
      Section placeNameEnds(out, placeNameEndsAt);
      IdList placeIds(placeIdText, placeIdEnds, uuidPlaces);
      IdList placeNames(placeNameText, placeNameEnds, false);
      for (int place : stopPlaceOrder) {
        const auto& held = places_[place];
        coordinates.value(held.latitude);
        coordinates.value(held.longitude);
        placeIds.add(held.id);
        placeNames.add(held.name);
      }
    }
    sideBySide(chunks.size(), [&](std::size_t at) {
      const TrackChunk& chunk = chunks[at];
      std::string replaced;
      Section stopCounts(out, stopCountsAt + 4 * chunk.firstTrack);
      Section stopPlaces(out, stopPlacesAt + placeBytes * chunk.stopsBefore);
      Section stopYears(out, stopYearsAt + 2 * chunk.stopsBefore);
      Section stopTypes(out, stopTypesAt + chunk.stopsBefore);
      Section personEnds(out, personEndsAt + 4 * chunk.firstTrack);
      Section factIdEnds(out, factIdEndsAt + 4 * chunk.stopsBefore);
      Section personText(out, personTextAt + (uuidPersons ? 16 * chunk.firstTrack : chunk.personBytesBefore));
      Section factIdText(out, factIdTextAt + (uuids ? 16 * chunk.stopsBefore : chunk.factIdBytesBefore));
      IdList personIds(personText, personEnds, uuidPersons, chunk.personBytesBefore);
      IdList factIds(factIdText, factIdEnds, uuids, chunk.factIdBytesBefore);
      std::size_t stop = 0;
      for (std::size_t track = chunk.firstTrack; track < chunk.endTrack; ++track) {
        int person = order[track];
        personIds.add(validText(personIds_.text(person), personValid_[person], replaced));
        auto count = chunk.stopCounts[track - chunk.firstTrack];
        stopCounts.number(count);
        for (auto end = stop + count; stop < end; ++stop) {
          const auto& fact = chunk.stops[stop];
          auto place = static_cast<std::uint32_t>(placeNumbers[fact.place]);
          if (widePlaces) stopPlaces.value(place);
          else stopPlaces.value(static_cast<std::uint16_t>(place));
          stopYears.value(static_cast<std::uint16_t>(fact.year));
          stopTypes.value(static_cast<std::uint8_t>(fact.type));
          factIds.add(validText(fidOf(fact.fidStart, fact.fidSize), fact.validFid, replaced));
        }
      }
    });
    return out;
  }

  struct LastPerson {
    std::string id;
    bool known = false;
    bool hidden = false;
    bool kept = false;
    int number = -1;
  };

  const TrackFilters& filters_;
  std::uint64_t undatedKept_;
  TextSet dropped_;
  LastPerson person_;
  Numbered placeIds_;
  Numbered personIds_;
  std::vector<Place> places_;
  std::vector<bool> personValid_;  // whether each person's id is UTF-8 as it stands
  std::vector<int> personStarts_;  // where each person's rows start in grouped_
  std::vector<int> grouped_;  // the numbers of the dated rows, by person
  std::vector<Row, Unset<Row>> rows_;
  std::vector<char, Unset<char>> fids_;  // the fact ids of the rows, one after the other
  std::atomic<std::size_t>& bytes_;
  std::size_t unshared_ = 0;  // what this reader holds beyond what it has added to bytes_
};

}  // namespace

namespace {

// At most this many rows are made room for before they are read.
constexpr std::int64_t kMostReservedRows = std::int64_t{1} << 22;
// A stretch of the facts table worth a reader of its own: below it, starting one costs
// more than it saves.
constexpr std::int64_t kLeastStretch = 8192;

/// Whether the rows name a good part of the places: one pass over them all then costs
/// less than a lookup of each. `lastPlace` is the places' last row id.
bool namesMostPlaces(std::size_t named, std::int64_t lastPlace) {
  return 4 * static_cast<std::int64_t>(named) >= lastPlace;
}

/// Every place, read into `table`; `kept` counts what they hold.
std::expected<void, std::string> readAllPlaces(db::Trees& trees, const std::string& tree, PlaceRows& table,
                                               std::atomic<std::size_t>& kept) {
  return db::read_each_row(trees, tree, kAllPlacesSql, {}, [&](sqlite3_stmt* statement) {
    auto number = static_cast<std::size_t>(table.ids.find(textOf(statement, Id)));
    if (number == table.places.size()) table.places.emplace_back();
    auto& place = table.places[number];
    place = Place::of(statement);
    return kept += place.bytes();
  });
}

/// The whole places table, read by the first stretch whose own places are already most of
/// them, so the union of all is too: it is read while later stretches are still read.
struct EarlyPlaces {
  std::int64_t lastPlace = 0;  // the places' last row id
  std::atomic<bool> taken = false;
  PlaceRows table{};
  std::expected<void, std::string> read{};
};

/// The facts' rows read into `readers`, one stretch of the table each, side by side on
/// the tree's read-only connections; the last also reads the couples' rows, and the first
/// done whose places are enough reads every place into `places`.
std::expected<void, std::string> readRows(db::Trees& trees, const std::string& tree, std::vector<TrackReader>& readers,
                                          std::int64_t first, std::int64_t last, const std::string& types,
                                          EarlyPlaces& places, std::atomic<std::size_t>& kept) {
  auto count = static_cast<std::int64_t>(readers.size());
  auto stretch = (last - first + count) / count;
  std::vector<std::expected<void, std::string>> results(readers.size());
  auto read = [&](std::size_t part) {
    auto& reader = readers[part];
    auto take = [&](sqlite3_stmt* statement) { return reader.takeRow(statement); };
    std::int64_t from = first + static_cast<std::int64_t>(part) * stretch;
    std::int64_t to = part + 1 == readers.size() ? last : from + stretch - 1;
    // The first stretch's rows are joined by all others' in its room. Row ids far apart
    // say little of how many rows there are.
    auto rows = part == 0 ? last - first + 1 : to - from + 1;
    reader.reserve(static_cast<std::size_t>(std::min(rows, kMostReservedRows)));
    results[part] = db::read_each_row(trees, tree, kPersonRowsSql, {from, to}, take);
    if (results[part] && part + 1 == readers.size()) results[part] = db::read_each_row(trees, tree, kCoupleRowsSql, {types}, take);
    if (results[part] && namesMostPlaces(reader.placeCount(), places.lastPlace) && !places.taken.exchange(true))
      places.read = readAllPlaces(trees, tree, places.table, kept);
  };
  sideBySide(readers.size(), read);
  for (auto& result : results)
    if (!result) return result;
  return places.read;
}

/// The places the rows name, read into `reader`.
std::expected<void, std::string> readPlaces(db::Trees& trees, const std::string& tree, TrackReader& reader,
                                            std::int64_t lastPlace) {
  bool most = namesMostPlaces(reader.placeCount(), lastPlace);
  auto ids = reader.startPlaces(!most);
  std::vector<platform::Json> params;
  if (!most) params.emplace_back(std::move(ids));
  return db::read_each_row(trees, tree, most ? kAllPlacesSql : kPlacesSql, params,
                           [&](sqlite3_stmt* statement) { return reader.takePlace(statement); });
}

}  // namespace

std::expected<platform::Bytes, std::string> migration_tracks(db::Trees& trees, const std::string& tree,
                                                             const TrackScope& scope) {
  TrackFilters filters(scope);
  std::atomic<std::size_t> kept = 0;
  platform::Json types = platform::Json::array();
  for (auto type : kStopTypes) types.push_back(std::string(type));
  std::int64_t firstFact = 0;
  std::int64_t lastFact = 0;
  EarlyPlaces early;
  auto span = db::read_each_row(trees, tree, kFactRowidsSql, {}, [&](sqlite3_stmt* statement) {
    firstFact = sqlite3_column_int64(statement, 0);
    lastFact = sqlite3_column_int64(statement, 1);
    early.lastPlace = sqlite3_column_int64(statement, 2);
    return std::size_t{0};
  });
  if (!span) return std::unexpected(span.error());
  auto parts = std::clamp<std::int64_t>((lastFact - firstFact + 1) / kLeastStretch, 1,
                                        static_cast<std::int64_t>(db::sideReaderCount()));
  std::vector<TrackReader> readers;
  readers.reserve(static_cast<std::size_t>(parts));
  for (std::int64_t part = 0; part < parts; ++part) readers.emplace_back(filters, scope.undatedKept, kept);
  if (auto rows = readRows(trees, tree, readers, firstFact, lastFact, types.dump(), early, kept); !rows)
    return std::unexpected(rows.error());
  TrackReader& reader = readers.front();
  auto renumbered = reader.renumber(readers);
  std::expected<void, std::string> places;
  {
    // The places are taken while the rows are moved together: that needs only their numbers.
    std::vector<std::jthread> copies;
    for (std::size_t part = 1; part < readers.size(); ++part)
      copies.emplace_back([&, part] { reader.copyRows(readers[part], renumbered[part]); });
    if (early.taken) reader.takePlaces(early.table);
    else places = readPlaces(trees, tree, reader, early.lastPlace);
  }
  if (!places) return std::unexpected(places.error());
  return reader.answer();
}

}  // namespace verdalin::maps
