// The migration tracks as the page asks for them, on a small tree of its own tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "backend/app/test_app.hpp"

namespace verdalin::maps {
namespace {

using platform::Json;

constexpr const char* kTypes = R"("types":["BIRT","BAPM","CHR","RESI","MARR","EMIG","IMMI","DEAT","BURI","CREM"])";

class MigrationTracks : public ::testing::Test {
 protected:
  app::TestApp test;
  std::string tree;

  void SetUp() override {
    auto created = test.call("create_tree", {{"path", (test.home() / "Kaart.verdalin").string()}});
    ASSERT_TRUE(std::holds_alternative<Json>(created)) << app::errorOf(created);
    tree = std::get<Json>(created).get<std::string>();
    for (const char* sql : {
             "CREATE TABLE places (id TEXT PRIMARY KEY, name TEXT, latitude REAL, longitude REAL)",
             "CREATE TABLE relationships (id TEXT PRIMARY KEY, person1_id TEXT, person2_id TEXT)",
             "CREATE TABLE facts (id TEXT PRIMARY KEY, owner_type TEXT, owner_id TEXT, type TEXT, date1 TEXT, "
             "sort_date INTEGER, sort_order INTEGER, place_id TEXT)",
             "INSERT INTO places VALUES ('a', 'Dokkum', 53.5, 6), ('b', 'Sneek', 53, 5.5), ('x', 'Ergens', NULL, NULL)"})
      run(sql);
  }

  void run(const std::string& sql) {
    auto answer = test.call("execute_batch", {{"tree", tree}, {"statements", Json::array({Json::array({sql})})}});
    ASSERT_TRUE(std::holds_alternative<Json>(answer)) << app::errorOf(answer);
  }

  void facts(const std::string& values) { run("INSERT INTO facts VALUES " + values); }

  platform::Bytes answerBytes(Json scope = Json::object()) {
    Json args{{"tree", tree}, {"hidden", Json::array()}, {"excluded", Json::array()}, {"undatedKept", 200}};
    args.update(scope);
    auto answer = test.call("migration_tracks", args);
    EXPECT_TRUE(std::holds_alternative<platform::Bytes>(answer)) << app::errorOf(answer);
    return std::holds_alternative<platform::Bytes>(answer) ? std::get<platform::Bytes>(answer) : platform::Bytes{};
  }

  /// The answer's bytes read back into lists: the head's members, then "persons",
  /// "stopCounts", "stops" and "factIds" from the lists and texts after it.
  Json answer(Json scope = Json::object()) {
    auto bytes = answerBytes(std::move(scope));
    std::size_t at = 0;
    auto number = [&] {
      std::uint32_t value = 0;
      EXPECT_LE(at + 4, bytes.size());
      if (at + 4 <= bytes.size()) std::memcpy(&value, bytes.data() + at, 4);
      at += 4;
      return value;
    };
    auto headSize = number();
    auto head = Json::parse(std::string(bytes.begin() + 4, bytes.begin() + 4 + headSize));
    at = (4 + headSize + 7) / 8 * 8;
    auto placeCount = head["places"].get<std::size_t>();
    std::vector<double> coordinates(2 * placeCount);
    EXPECT_LE(at + 16 * placeCount, bytes.size());
    if (at + 16 * placeCount <= bytes.size()) std::memcpy(coordinates.data(), bytes.data() + at, 16 * placeCount);
    at += 16 * placeCount;
    auto numbers = [&](std::size_t count) {
      Json list = Json::array();
      for (std::size_t i = 0; i < count; ++i) list.push_back(static_cast<std::int32_t>(number()));
      return list;
    };
    // A list of narrow numbers, padded to four bytes.
    auto narrow = [&](std::size_t count, std::size_t width) {
      Json list = Json::array();
      for (std::size_t i = 0; i < count && at + width <= bytes.size(); ++i, at += width) {
        std::uint32_t value = 0;
        std::memcpy(&value, bytes.data() + at, width);
        list.push_back(value);
      }
      at = (at + 3) / 4 * 4;
      return list;
    };
    auto tracks = head["tracks"].get<std::size_t>();
    auto stops = head["stops"].get<std::size_t>();
    auto stopCounts = numbers(tracks);
    auto uuidPersons = head["uuidPersonIds"].get<bool>();
    auto personEnds = numbers(uuidPersons ? 0 : tracks);
    auto uuids = head["uuidFactIds"].get<bool>();
    auto factIdEnds = numbers(uuids ? 0 : stops);
    auto uuidPlaces = head["uuidPlaceIds"].get<bool>();
    auto placeIdEnds = numbers(uuidPlaces ? 0 : placeCount);
    auto placeNameEnds = numbers(placeCount);
    auto places = narrow(stops, head["placeBytes"].get<std::size_t>());
    auto years = narrow(stops, 2);
    auto types = narrow(stops, 1);
    // As [type, place, year] per stop, the order a case reads best.
    Json stopList = Json::array();
    for (std::size_t stop = 0; stop < stops; ++stop) stopList.insert(stopList.end(), {types[stop], places[stop], years[stop]});
    auto texts = [&](const Json& ends, std::size_t size) {
      Json list = Json::array();
      std::size_t start = 0;
      for (const auto& end : ends) {
        list.push_back(std::string(bytes.begin() + at + start, bytes.begin() + at + end.get<std::size_t>()));
        start = end.get<std::size_t>();
      }
      EXPECT_EQ(start, size);
      at += size;
      return list;
    };
    // Each UUID as its 16 bytes, written back in its text form.
    auto uuidTexts = [&](std::size_t count, const char* size) {
      EXPECT_EQ(head[size].get<std::size_t>(), 16 * count);
      Json list = Json::array();
      for (std::size_t i = 0; i < count && at + 16 <= bytes.size(); ++i, at += 16) {
        std::string id;
        for (std::size_t k = 0; k < 16; ++k) {
          char digits[3];
          std::snprintf(digits, sizeof digits, "%02x", bytes[at + k]);
          id += (k == 4 || k == 6 || k == 8 || k == 10) ? std::string("-") + digits : std::string(digits);
        }
        list.push_back(id);
      }
      return list;
    };
    head["persons"] = uuidPersons ? uuidTexts(tracks, "personBytes") : texts(personEnds, head["personBytes"].get<std::size_t>());
    head["factIds"] = uuids ? uuidTexts(stops, "factIdBytes") : texts(factIdEnds, head["factIdBytes"].get<std::size_t>());
    auto placeIds = uuidPlaces ? uuidTexts(placeCount, "placeIdBytes") : texts(placeIdEnds, head["placeIdBytes"].get<std::size_t>());
    auto placeNames = texts(placeNameEnds, head["placeNameBytes"].get<std::size_t>());
    // As [id, name, latitude, longitude] per place.
    head["places"] = Json::array();
    for (std::size_t place = 0; place < placeCount; ++place)
      head["places"].push_back(Json::array({placeIds[place], placeNames[place], coordinates[2 * place], coordinates[2 * place + 1]}));
    EXPECT_EQ(at, bytes.size());
    head["stopCounts"] = stopCounts;
    head["stops"] = stopList;
    return head;
  }

  /// The answer with each track as one list, [personId, then factId, type, place, year
  /// per stop], so that a case reads as tracks.
  std::string tracks(Json scope = Json::object()) {
    auto answer = this->answer(std::move(scope));
    const auto& factIds = answer["factIds"];
    const auto& stops = answer["stops"];
    Json tracks = Json::array();
    std::size_t stop = 0;
    for (std::size_t track = 0; track < answer["persons"].size(); ++track) {
      Json one = Json::array({answer["persons"][track]});
      for (int k = 0; k < answer["stopCounts"][track].get<int>(); ++k, ++stop)
        one.insert(one.end(), {factIds[stop], stops[3 * stop], stops[3 * stop + 1], stops[3 * stop + 2]});
      tracks.push_back(one);
    }
    EXPECT_EQ(3 * stop, stops.size());
    EXPECT_EQ(stop, factIds.size());
    return std::string("{") + kTypes + ",\"places\":" + answer["places"].dump() + ",\"tracks\":" + tracks.dump() +
           ",\"undated\":" + answer["undated"].dump() + ",\"missing\":" + answer["missing"].dump() + "}";
  }
};

TEST_F(MigrationTracks, MakeOneStopPerRunOfFactsAtOnePlaceInDayOrder) {
  // A residence at the birth place makes no stop; a birth goes before a baptism of its
  // day, a death before a burial; a bare year lies before the dated facts of its year.
  // A person's facts need not come together.
  facts(
      "('b1', 'person', 'p', 'BIRT', '1850', NULL, 0, 'a'), ('r1', 'person', 'p', 'RESI', '1860', NULL, 0, 'a'),"
      "('m1', 'person', 'p', 'MARR', '1875', NULL, 0, 'b'), ('u1', 'person', 'p', 'BURI', '1900', NULL, 0, 'b'),"
      "('q2', 'person', 'q', 'BAPM', '1850', 2396800, 0, 'b'), ('q1', 'person', 'q', 'BIRT', '1850', 2396800, 5, 'a'),"
      "('q4', 'person', 'q', 'BURI', '1900', 2415100, 0, 'a'), ('q3', 'person', 'q', 'DEAT', '1900', 2415100, 0, 'b'),"
      "('s2', 'person', 'P', 'RESI', '1850', 2396760, 0, 'b'), ('s1', 'person', 'P', 'BIRT', '1850', NULL, 0, 'a'),"
      "('o1', 'person', 'p', 'OCCU', '1870', NULL, 0, 'x'), ('p9', 'person', 'p', 'DEAT', '1910', NULL, 0, 'a')");
  EXPECT_EQ(tracks(), std::string("{") + kTypes +
                          R"(,"places":[["a","Dokkum",53.5,6.0],["b","Sneek",53.0,5.5]],)"
                          R"("tracks":[["P","s1",0,0,1850,"s2",3,1,1850],["p","b1",0,0,1850,"m1",4,1,1875,"p9",7,0,1910],)"
                          R"(["q","q1",0,0,1850,"q2",1,1,1850,"q4",8,0,1900]],"undated":[],"missing":[]})");
}

TEST_F(MigrationTracks, MakeStopsOfTheTenTypesAsWrittenOnly) {
  // Each person has one fact of one type; only the ten types, in capitals and whole, make a track.
  struct Case {
    const char* type;
    int stopType;  // its number in the answer's types, or -1 for none
  };
  const std::vector<Case> cases{{"BIRT", 0}, {"BAPM", 1}, {"CHR", 2},  {"RESI", 3}, {"MARR", 4}, {"EMIG", 5},
                                {"IMMI", 6}, {"DEAT", 7}, {"BURI", 8}, {"CREM", 9}, {"CH", -1},  {"CHRI", -1},
                                {"chr", -1}, {"Birt", -1}, {"BIRTH", -1}, {"BIR", -1}, {"CREMA", -1}, {"", -1}};
  Json persons = Json::array();
  Json stops = Json::array();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    auto person = "p" + std::string(1, static_cast<char>('a' + i));
    facts("('f" + std::to_string(i) + "', 'person', '" + person + "', '" + cases[i].type + "', '1850', NULL, 0, 'a')");
    if (cases[i].stopType < 0) continue;
    persons.push_back(person);
    stops.insert(stops.end(), {cases[i].stopType, 0, 1850});
  }
  auto answer = this->answer();
  EXPECT_EQ(answer["persons"], persons);
  EXPECT_EQ(answer["stops"], stops);
}

TEST_F(MigrationTracks, GiveCouplesFactsToBothPartnersAndLeaveOutWhomTheScopeLeavesOut) {
  run("INSERT INTO relationships VALUES ('c', 'h', 'w'), ('s', 'z', 'z')");
  facts(
      "('m', 'relationship', 'c', 'MARR', '1875', NULL, 0, 'b'), ('mz', 'relationship', 's', 'MARR', '1870', NULL, 0, 'a'),"
      "('bh', 'person', 'h', 'BIRT', '1850', NULL, 0, 'a'), ('bw', 'person', 'w', 'BIRT', '1851', NULL, 0, 'a'),"
      "('dw', 'person', 'w', 'DEAT', NULL, NULL, 0, 'b'), ('gone', 'person', 'w', 'DEAT', '1900', NULL, 0, 'nowhere'),"
      "('lost', 'person', 'h', 'DEAT', '1900', NULL, 0, 'x'), ('lost2', 'person', 'w', 'BURI', NULL, NULL, 0, 'x')");
  auto places = std::string(R"("places":[["a","Dokkum",53.5,6.0],["b","Sneek",53.0,5.5]])");
  EXPECT_EQ(tracks(), std::string("{") + kTypes + "," + places +
                          R"(,"tracks":[["h","bh",0,0,1850,"m",4,1,1875],["w","bw",0,0,1851,"m",4,1,1875],)"
                          R"(["z","mz",4,0,1870]],"undated":[["dw","DEAT","w","Sneek"]],)"
                          R"("missing":[["x","Ergens",2]]})");
  // A protected partner takes the shared fact away from the other one too.
  EXPECT_EQ(tracks({{"hidden", Json::array({"h"})}, {"undatedKept", 0}}),
            std::string("{") + kTypes + R"(,"places":[["a","Dokkum",53.5,6.0]],)"
                                        R"("tracks":[["w","bw",0,0,1851],["z","mz",4,0,1870]],"undated":[],)"
                                        R"("missing":[["x","Ergens",1]]})");
  EXPECT_EQ(tracks({{"persons", Json::array({"h", "w"})}, {"excluded", Json::array({"w"})}}),
            std::string("{") + kTypes + "," + places +
                R"(,"tracks":[["h","bh",0,0,1850,"m",4,1,1875]],"undated":[],"missing":[["x","Ergens",1]]})");
  EXPECT_EQ(tracks({{"persons", Json::array()}}),
            std::string("{") + kTypes + R"(,"places":[],"tracks":[],"undated":[],"missing":[]})");
}

TEST_F(MigrationTracks, ReadTheNamedPlacesAlikeWhenTheyAreFewOrMostOfTheTable) {
  // Rows that name three of three places read the whole table; three of a hundred, only those.
  facts(
      "('b1', 'person', 'p', 'BIRT', '1850', NULL, 0, 'a'), ('m1', 'person', 'p', 'MARR', '1875', NULL, 0, 'b'),"
      "('d1', 'person', 'p', 'DEAT', '1900', NULL, 0, 'x'), ('g1', 'person', 'p', 'BURI', '1901', NULL, 0, 'gone')");
  auto expected = std::string("{") + kTypes +
                  R"(,"places":[["a","Dokkum",53.5,6.0],["b","Sneek",53.0,5.5]],)"
                  R"("tracks":[["p","b1",0,0,1850,"m1",4,1,1875]],"undated":[],"missing":[["x","Ergens",1]]})";
  EXPECT_EQ(tracks(), expected);
  for (int place = 0; place < 97; ++place)
    run("INSERT INTO places VALUES ('n" + std::to_string(place) + "', 'Elders', 52, 5)");
  EXPECT_EQ(tracks(), expected);
}

TEST_F(MigrationTracks, AnswerTheStopsAsNumbersAndTheIdsAsTextsOfTheirOwn) {
  // Ids are text of any kind: the texts hold them as they are, bytes that are not UTF-8
  // replaced.
  facts(
      "('b\"1', 'person', 'p', 'BIRT', '1850', NULL, 0, 'a'), ('m,1', 'person', 'p', 'MARR', '1875', NULL, 0, 'b'),"
      "('q\xFE" "1', 'person', 'q\xFF', 'DEAT', '1900', NULL, 0, 'b')");
  auto answer = this->answer();
  EXPECT_EQ(answer["persons"], Json::parse(R"(["p", "q\ufffd"])"));
  EXPECT_EQ(answer["stopCounts"], Json::parse("[2, 1]"));
  EXPECT_EQ(answer["stops"], Json::parse("[0, 0, 1850, 4, 1, 1875, 7, 1, 1900]"));
  EXPECT_EQ(answer["factIds"], Json::parse(R"(["b\"1", "m,1", "q\ufffd1"])"));
  EXPECT_EQ(answer["places"], Json::parse(R"([["a", "Dokkum", 53.5, 6.0], ["b", "Sneek", 53.0, 5.5]])"));
  EXPECT_EQ(Json::array({answer["tracks"], answer["personBytes"], answer["factIdBytes"]}), Json::parse("[2, 5, 11]"));
  // The head's length is the first number, and the lists after it start on an eight-byte boundary.
  auto bytes = answerBytes({{"persons", Json::array()}});
  std::uint32_t headSize = 0;
  std::memcpy(&headSize, bytes.data(), 4);
  EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 4 + headSize),
            std::string("{") + kTypes +
                R"(,"undated":[],"missing":[],"tracks":0,"stops":0,"places":0,"personBytes":0,"factIdBytes":0,)"
                R"("placeIdBytes":0,"placeNameBytes":0,"placeBytes":2,"uuidFactIds":true,"uuidPersonIds":true,)"
                R"("uuidPlaceIds":true})");
  EXPECT_EQ(bytes.size(), (4 + headSize + 7) / 8 * 8);
}

TEST_F(MigrationTracks, SendEachPlaceOfTheStopsOnceWithItsTextsAndCoordinatesAsStored) {
  // Ids and names of any text, bytes that are not UTF-8 replaced; coordinates to the last
  // bit, whole ones as reals. A place that makes no stop is not sent.
  run("INSERT INTO places VALUES ('c\xFE', 'Bols\xFFward', 53.0654321, -0.1), ('d', 'Harns', 53, 5), ('e', 'Elders', 52, 4)");
  facts("('b1', 'person', 'p', 'BIRT', '1850', NULL, 0, 'c\xFE'), ('d1', 'person', 'p', 'DEAT', '1900', NULL, 0, 'd'),"
        "('b2', 'person', 'q', 'BIRT', '1850', NULL, 0, 'd')");
  auto answer = this->answer();
  EXPECT_EQ(answer["places"], Json::parse(R"([["c\ufffd", "Bols\ufffdward", 53.0654321, -0.1], ["d", "Harns", 53.0, 5.0]])"));
  EXPECT_FALSE(answer["uuidPlaceIds"].get<bool>());
  // Place ids go as 16 bytes when every sent one is a UUID, whatever the ids of the others.
  const std::string first = "0190a3b4-5c6d-7e8f-9a0b-1c2d3e4f5a6b";
  const std::string second = "0190a3b4-5c6d-7e8f-9a0b-1c2d3e4f5a6c";
  run("DELETE FROM facts");
  run("INSERT INTO places VALUES ('" + first + "', 'Sneek', 53, 5.5), ('" + second + "', 'Dokkum', 53.5, 6)");
  for (auto [to, uuids] : {std::pair{second, true}, std::pair{std::string("d"), false}}) {
    run("DELETE FROM facts");
    facts("('b1', 'person', 'p', 'BIRT', '1850', NULL, 0, '" + first + "'), ('d1', 'person', 'p', 'DEAT', '1900', NULL, 0, '" + to + "')");
    answer = this->answer();
    EXPECT_EQ(answer["uuidPlaceIds"].get<bool>(), uuids) << to;
    EXPECT_EQ(answer["places"][0], Json::array({first, "Sneek", 53.0, 5.5})) << to;
    EXPECT_EQ(answer["places"][1][0], to) << to;
  }
}

TEST_F(MigrationTracks, NumberThePlacesOfStopsInSixteenBitsUpTo65536Places) {
  // One person with a stop at each of `count` places, in the order of the places.
  for (auto [count, width] : {std::pair{65536, 2}, std::pair{65537, 4}}) {
    run("DELETE FROM facts");
    run("DELETE FROM places WHERE id LIKE 'n%'");
    auto numbered = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(count) + ") ";
    run(numbered + "INSERT INTO places SELECT 'n' || i, 'N' || i, 50, 5 FROM n");
    run(numbered + "INSERT INTO facts SELECT 'f' || i, 'person', 'p', 'RESI', '1850', NULL, i, 'n' || i FROM n");
    auto answer = this->answer();
    EXPECT_EQ(answer["placeBytes"], width) << count;
    ASSERT_EQ(answer["stops"].size(), 3u * count) << count;
    // The last stop's place is the last place, type RESI in 1850; the one before it too.
    EXPECT_EQ(Json(std::vector<Json>(answer["stops"].end() - 6, answer["stops"].end())), Json::array({3, count - 2, 1850, 3, count - 1, 1850})) << count;
    EXPECT_EQ(answer["places"].back()[0], "n" + std::to_string(count)) << count;
  }
}

TEST_F(MigrationTracks, SendTheIdsAsSixteenBytesOnlyWhenEveryOneIsAUuid) {
  // The ids of stops alone count: a fact at the place of the stop before makes none.
  const std::string uuid = "0190a3b4-5c6d-7e8f-9a0b-1c2d3e4f5a6b";
  const std::string person = "0190a3b4-5c6d-7e8f-9a0b-1c2d3e4f5a6d";
  facts("('" + uuid + "', 'person', '" + person + "', 'BIRT', '1850', NULL, 0, 'a'),"
        "('not-a-uuid', 'person', '" + person + "', 'RESI', '1851', NULL, 0, 'a'),"
        "('0190a3b4-5c6d-7e8f-9a0b-1c2d3e4f5a6c', 'person', '" + person + "', 'DEAT', '1900', NULL, 0, 'b')");
  auto answer = this->answer();
  EXPECT_TRUE(answer["uuidFactIds"].get<bool>());
  EXPECT_TRUE(answer["uuidPersonIds"].get<bool>());
  EXPECT_EQ(answer["factIds"], Json::array({uuid, "0190a3b4-5c6d-7e8f-9a0b-1c2d3e4f5a6c"}));
  EXPECT_EQ(answer["persons"], Json::array({person}));
  // Upper-case digits, a missing hyphen, one character short or long, a hyphen or a
  // letter beyond ASCII in place of a digit: not as the program writes them.
  for (std::string other : {"0190A3B4-5c6d-7e8f-9a0b-1c2d3e4f5a6c", "0190a3b4-5c6d-7e8f-9a0b1c2d3e4f5a6c0",
                            "0190a3b4-5c6d-7e8f-9a0b-1c2d3e4f5a6", "0190a3b4-5c6d-7e8f-9a0b-1c2d3e4f5a6cd",
                            "0190a3b4-5c6d-7e8f-9a0b-1c2d3e4f5a6g", "0190a3b4-5c6d-7e8f-9a0b-1c2d3e4f5a-c",
                            "0190a3b4-5c6d-7e8f-9a0b-1c2d3e4f5a\xc3\xa9"}) {
    run("DELETE FROM facts WHERE type = 'DEAT'");
    facts("('" + other + "', 'person', '" + person + "', 'DEAT', '1900', NULL, 0, 'b')");
    answer = this->answer();
    EXPECT_FALSE(answer["uuidFactIds"].get<bool>()) << other;
    EXPECT_EQ(answer["factIds"], Json::array({uuid, other})) << other;
    // The person ids go as bytes or texts on their own.
    EXPECT_TRUE(answer["uuidPersonIds"].get<bool>()) << other;
    run("INSERT INTO facts VALUES ('later', 'person', '" + other + "', 'BIRT', '1950', NULL, 0, 'a')");
    answer = this->answer();
    EXPECT_FALSE(answer["uuidPersonIds"].get<bool>()) << other;
    EXPECT_EQ(answer["persons"], Json::array({person, other})) << other;
    run("DELETE FROM facts WHERE id = 'later'");
  }
}

TEST_F(MigrationTracks, PutTracksOfOneYearInTheByteOrderOfTheirIds) {
  // Ids alike in their first eight bytes, one that begins the others, and one past ASCII;
  // once with nothing shared by all ids, once with a long beginning that all share.
  for (std::string shared : {"", "0190a3b4-5c6d-"}) {
    run("DELETE FROM facts");
    int fact = 0;
    auto birth = [&](const std::string& person, const char* year) {
      return "('" + std::to_string(++fact) + "', 'person', '" + shared + person + "', 'BIRT', '" + year + "', NULL, 0, 'a')";
    };
    facts(birth("person-0001-b", "1850") + "," + birth("\xC3\xA9", "1850") + "," + birth("z", "1850") + "," +
          birth("person-0001-a", "1850") + "," + birth("perso", "1850") + "," + birth("", "1850") + "," +
          birth("person-0001-a-and-more", "1850") + "," + birth("zz", "1849"));
    Json expected = Json::array();
    for (const char* person : {"zz", "", "perso", "person-0001-a", "person-0001-a-and-more", "person-0001-b", "z", "\xC3\xA9"})
      expected.push_back(shared + person);
    EXPECT_EQ(answer()["persons"], expected) << shared;
  }
}

TEST_F(MigrationTracks, ReadALargeTableInStretchesAsOneReadWould) {
  // Every person's facts lie all over the table, on one day, so their stops keep the
  // table's order; the facts without a year and at places without coordinates do too.
  run("INSERT INTO places VALUES ('z', 'Zuid', NULL, NULL), ('y', 'Ypey', NULL, NULL)");
  constexpr int kFacts = 30000;
  run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kFacts) +
      ") INSERT INTO facts SELECT printf('f%05d', i), 'person', printf('p%02d', i % 100), 'RESI',"
      " CASE WHEN i % 1000 = 0 THEN NULL ELSE '1900' END, NULL, 0,"
      " CASE WHEN i % 1000 = 500 THEN (CASE WHEN i < 15000 THEN 'z' ELSE 'y' END)"
      " WHEN (i / 7) % 2 = 1 THEN 'b' ELSE 'a' END FROM n");
  Json expectedStops = Json::array();
  Json expectedUndated = Json::array();
  for (int person = 0; person < 100; ++person) {
    Json stops = Json::array();
    std::string last;
    for (int i = person == 0 ? 100 : person; i <= kFacts; i += 100) {
      char id[8];
      std::snprintf(id, sizeof id, "f%05d", i);
      if (i % 1000 == 0) {
        if (expectedUndated.size() < 200) expectedUndated.push_back(id);
        continue;
      }
      if (i % 1000 == 500) continue;
      std::string place = (i / 7) % 2 == 1 ? "Sneek" : "Dokkum";
      if (place == last) continue;
      last = place;
      stops.push_back(Json::array({id, place}));
    }
    expectedStops.push_back(stops);
  }
  auto answer = this->answer();
  Json persons = Json::array();
  for (int person = 0; person < 100; ++person) persons.push_back((person < 10 ? "p0" : "p") + std::to_string(person));
  EXPECT_EQ(answer["persons"], persons);
  Json stops = Json::array();
  std::size_t stop = 0;
  for (std::size_t track = 0; track < answer["persons"].size(); ++track) {
    Json one = Json::array();
    for (int k = 0; k < answer["stopCounts"][track].get<int>(); ++k, ++stop)
      one.push_back(Json::array({answer["factIds"][stop], answer["places"][answer["stops"][3 * stop + 1].get<int>()][1]}));
    stops.push_back(one);
  }
  EXPECT_EQ(stops, expectedStops);
  Json undated = Json::array();
  for (const auto& row : answer["undated"]) undated.push_back(row[0]);
  EXPECT_EQ(undated, expectedUndated);
  EXPECT_EQ(answer["missing"], Json::parse(R"([["z","Zuid",15],["y","Ypey",15]])"));
}

TEST_F(MigrationTracks, TakeThePlacesAlikeWhenOneStretchOrOnlyAllNameMostOfThem) {
  // Two stretches of the table, each naming places of its own among unused ones: when one
  // stretch's places are a quarter of the table's row ids, the table is read while the other
  // stretch still is; when only both together are, it is read after both; else only the
  // named places are. Every stop must keep its own place whichever way they were read.
  struct Case {
    int first;  // places the first stretch names
    int second;  // places the second names
    int unused;
  };
  // The table's last row id is 3 + first + second + unused (Dokkum, Sneek and Ergens first),
  // and each stretch also names Ergens: the first stretch alone names a quarter, at the
  // bound; both together do, at the bound and just not; and few of many.
  for (auto [first, second, unused] : {Case{3, 1, 9}, Case{2, 2, 13}, Case{2, 2, 14}, Case{1, 1, 20}}) {
    SCOPED_TRACE(std::to_string(first) + " " + std::to_string(second) + " " + std::to_string(unused));
    run("DELETE FROM facts");
    run("DELETE FROM places WHERE rowid > 3");
    auto places = [&](const char* prefix, int count) {
      for (int place = 0; place < count; ++place)
        run(std::string("INSERT INTO places VALUES ('") + prefix + std::to_string(place) + "', 'Plaats " + prefix +
            std::to_string(place) + "', " + std::to_string(50 + place) + ", " + std::to_string(place) + ".5)");
    };
    places("s", first);
    places("u", unused);
    places("t", second);
    constexpr int kFacts = 20000;
    // Every person has facts in both stretches; every 1000th fact is at Ergens, which has no
    // coordinates.
    run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kFacts) +
        ") INSERT INTO facts SELECT printf('f%05d', i), 'person', printf('p%02d', i % 50), 'RESI', '1900', NULL, 0,"
        " CASE WHEN i % 1000 = 0 THEN 'x' WHEN i <= 10000 THEN 's' || ((i / 50) % " + std::to_string(first) +
        ") ELSE 't' || ((i / 50) % " + std::to_string(second) + ") END FROM n");
    std::map<std::string, Json> expectedStops;
    for (int i = 1; i <= kFacts; ++i) {
      if (i % 1000 == 0) continue;
      char person[4];
      std::snprintf(person, sizeof person, "p%02d", i % 50);
      auto place = i <= 10000 ? "s" + std::to_string((i / 50) % first) : "t" + std::to_string((i / 50) % second);
      auto& stops = expectedStops[person];
      if (!stops.empty() && stops.back()[1] == place) continue;
      char id[8];
      std::snprintf(id, sizeof id, "f%05d", i);
      stops.push_back(Json::array({id, place}));
    }
    auto answer = this->answer();
    std::map<std::string, Json> stops;
    std::size_t stop = 0;
    for (std::size_t track = 0; track < answer["persons"].size(); ++track) {
      auto& one = stops[answer["persons"][track].get<std::string>()];
      for (int k = 0; k < answer["stopCounts"][track].get<int>(); ++k, ++stop) {
        const auto& place = answer["places"][answer["stops"][3 * stop + 1].get<int>()];
        auto id = place[0].get<std::string>();
        EXPECT_EQ(place, Json::array({id, "Plaats " + id, 50 + std::stoi(id.substr(1)), std::stoi(id.substr(1)) + 0.5}));
        one.push_back(Json::array({answer["factIds"][stop], id}));
      }
    }
    EXPECT_EQ(stops, expectedStops);
    EXPECT_EQ(answer["places"].size(), static_cast<std::size_t>(first + second));
    EXPECT_EQ(answer["missing"], Json::parse(R"([["x","Ergens",20]])"));
  }
}

TEST_F(MigrationTracks, ReadFactsWhoseRowIdsLieFarApart) {
  // The stretches span the row ids, however few rows lie between them.
  run("INSERT INTO facts (rowid, id, owner_type, owner_id, type, date1, sort_date, sort_order, place_id) VALUES "
      "(1, 'b1', 'person', 'p', 'BIRT', '1850', NULL, 0, 'a'),"
      " (4611686018427387904, 'd1', 'person', 'p', 'DEAT', '1900', NULL, 0, 'b')");
  EXPECT_EQ(tracks(), std::string("{") + kTypes +
                          R"(,"places":[["a","Dokkum",53.5,6.0],["b","Sneek",53.0,5.5]],)"
                          R"("tracks":[["p","b1",0,0,1850,"d1",7,1,1900]],"undated":[],"missing":[]})");
}

TEST_F(MigrationTracks, WriteManyTracksInStretchesAsOneWriterWould) {
  // Enough tracks for several stretches of the writing, with ids of many lengths or all
  // UUIDs: each stretch's ids must end where the ones before them left off, and the places
  // must be numbered by their first stop over all stretches.
  constexpr int kPersons = 25000;
  struct Case {
    const char* name;
    const char* personId;  // SQL of the row number i and the fact number k
    const char* factId;
  };
  for (const Case& ids : {Case{"texts", "'p' || i", "'f' || i || '-' || k"},
                          Case{"uuids", "printf('%08x-0000-7000-8000-%012x', i, i)",
                               "printf('%08x-0000-7000-8000-%012x', i, 100000 + k)"}}) {
    SCOPED_TRACE(ids.name);
    run("DELETE FROM facts");
    run("DELETE FROM places WHERE id LIKE 'q%'");
    run("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99) "
        "INSERT INTO places SELECT 'q' || i, 'Plaats ' || i, 50 + i / 100.0, 4 + i / 50.0 FROM n");
    run("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kPersons - 1) +
        "), k(k) AS (VALUES (0), (1)) INSERT INTO facts SELECT " + ids.factId + ", 'person', " + ids.personId +
        ", CASE k WHEN 0 THEN 'BIRT' ELSE 'DEAT' END, CASE k WHEN 0 THEN '1800' ELSE '1870' END, NULL, 0, "
        "'q' || CASE k WHEN 0 THEN (i * 7) % 100 ELSE (i * 13 + 1) % 100 END FROM n, k ORDER BY i, k");
    // All tracks start in one year, so they come by id in byte order.
    struct Expected {
      std::string person;
      std::array<std::string, 2> facts;
      std::array<int, 2> places;
    };
    std::vector<Expected> expected;
    bool texts = std::string(ids.name) == "texts";
    auto text = [](const char* form, int i, int k) {
      char id[64];
      std::snprintf(id, sizeof id, form, i, k);
      return std::string(id);
    };
    auto personId = [&](int i) { return texts ? text("p%d", i, 0) : text("%08x-0000-7000-8000-%012x", i, i); };
    auto factId = [&](int i, int k) { return texts ? text("f%d-%d", i, k) : text("%08x-0000-7000-8000-%012x", i, 100000 + k); };
    for (int i = 0; i < kPersons; ++i)
      expected.push_back({personId(i), {factId(i, 0), factId(i, 1)}, {(i * 7) % 100, (i * 13 + 1) % 100}});
    std::sort(expected.begin(), expected.end(), [](const Expected& x, const Expected& y) { return x.person < y.person; });
    Json persons = Json::array();
    Json factIds = Json::array();
    Json places = Json::array();
    Json stopPlaces = Json::array();
    std::map<int, int> numbers;
    for (const auto& track : expected) {
      persons.push_back(track.person);
      int count = track.places[0] == track.places[1] ? 1 : 2;
      for (int k = 0; k < count; ++k) {
        factIds.push_back(track.facts[k]);
        auto [known, added] = numbers.emplace(track.places[k], static_cast<int>(numbers.size()));
        if (added) places.push_back("q" + std::to_string(track.places[k]));
        stopPlaces.push_back(known->second);
      }
    }
    auto answer = this->answer();
    EXPECT_EQ(answer["persons"], persons);
    EXPECT_EQ(answer["factIds"], factIds);
    Json placeIds = Json::array();
    for (const auto& place : answer["places"]) placeIds.push_back(place[0]);
    EXPECT_EQ(placeIds, places);
    Json answerPlaces = Json::array();
    for (std::size_t stop = 0; 3 * stop < answer["stops"].size(); ++stop) answerPlaces.push_back(answer["stops"][3 * stop + 1]);
    EXPECT_EQ(answerPlaces, stopPlaces);
  }
}

TEST_F(MigrationTracks, RefuseAnUnknownTree) {
  EXPECT_EQ(app::errorOf(test.call("migration_tracks", {{"tree", "t9"}, {"hidden", Json::array()},
                                                        {"excluded", Json::array()}, {"undatedKept", 1}})),
            "unknown tree t9");
}

}  // namespace
}  // namespace verdalin::maps
