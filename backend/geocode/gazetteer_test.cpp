#include "gazetteer.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/scratch_folder.hpp"
#include "test_gazetteer.hpp"

namespace verdalin::geocode {
namespace {

namespace fs = std::filesystem;

/// The error of a result, or "<no error>", so a wrong success reads as a failed comparison.
template <class T>
std::string errorOf(const std::expected<T, std::string>& result) {
  return result ? "<no error>" : result.error();
}

const std::string kNoFile = "gazetteer: no gazetteer file in the app resources";

class Gazetteer : public ::testing::Test {
 protected:
  fs::path folder() const { return scratch.path(); }
  fs::path plainFile() const { return folder() / "resources" / "gazetteer.sqlite"; }
  fs::path fullFile() const { return folder() / "resources" / "gazetteer-full.sqlite"; }

  std::vector<GazetteerPlace> lookup(const std::vector<std::string>& keys) {
    auto places = gazetteer_lookup(folder(), keys);
    EXPECT_TRUE(places) << places.error();
    return places.value_or(std::vector<GazetteerPlace>{});
  }

  testing::ScratchFolder scratch;
};

/// `count` places of key "zand", place i with population (i * 37) % 61 and id 100 + i.
std::string manyPlaces(int count) {
  std::string sql;
  for (int i = 0; i < count; ++i) {
    auto id = std::to_string(100 + i);
    sql += "INSERT INTO gazetteer VALUES(" + id + ",'Zand " + id + "','NL',NULL,NULL,52," + std::to_string(i) + "," +
           std::to_string((i * 37) % 61) + ");INSERT INTO names VALUES('zand'," + id + ");";
  }
  return sql;
}

TEST_F(Gazetteer, TheFullFileWinsAndOnlyARegularFileCounts) {
  EXPECT_EQ(errorOf(gazetteer_path(folder())), kNoFile);
  EXPECT_EQ(errorOf(gazetteer_path({})), "unknown path");
  writeGazetteer(plainFile());
  EXPECT_EQ(*gazetteer_path(folder()), plainFile());
  fs::create_directories(fullFile());
  EXPECT_EQ(*gazetteer_path(folder()), plainFile()) << "a folder of the full file's name is skipped";
  fs::remove(fullFile());
  writeGazetteer(fullFile(), "", "('edition','full'),('source','s'),('license','l')");
  EXPECT_EQ(*gazetteer_path(folder()), fullFile());
  EXPECT_EQ(gazetteer_info(folder())->edition, "full");
}

TEST_F(Gazetteer, AnEmptyLookupNeedsAFileButDoesNotOpenIt) {
  EXPECT_EQ(errorOf(gazetteer_lookup(folder(), {})), kNoFile);
  fs::create_directories(plainFile().parent_path());
  std::ofstream(plainFile()) << "not a database at all, and long enough to be read as one by SQLite..........";
  EXPECT_TRUE(gazetteer_lookup(folder(), {})->empty());
}

TEST_F(Gazetteer, AThousandKeysAreLookedUpAndOneMoreIsRefusedBeforeTheFileOpens) {
  fs::create_directories(plainFile().parent_path());
  std::ofstream(plainFile()) << "not a database at all, and long enough to be read as one by SQLite..........";
  std::vector<std::string> keys(1001);
  for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = "k" + std::to_string(i);
  EXPECT_EQ(errorOf(gazetteer_lookup(folder(), keys)), "gazetteer: at most 1000 names per lookup");
  keys.pop_back();
  EXPECT_EQ(errorOf(gazetteer_lookup(folder(), keys)), "file is not a database") << "1000 keys reach the file";

  writeGazetteer(folder() / "good" / "resources" / "gazetteer.sqlite", manyPlaces(1));
  keys.back() = "zand";
  auto found = gazetteer_lookup(folder() / "good", keys);
  ASSERT_TRUE(found) << found.error();
  ASSERT_EQ(found->size(), 1u);
  EXPECT_EQ(found->front().key, "zand");
}

TEST_F(Gazetteer, AKeyAnswersItsFiftyMostPopulousPlacesTiesByTheSmallerId) {
  writeGazetteer(plainFile(), manyPlaces(60));
  auto places = lookup({"zand"});
  ASSERT_EQ(places.size(), 50u);
  for (std::size_t i = 1; i < places.size(); ++i) {
    const auto& before = places[i - 1];
    const auto& after = places[i];
    EXPECT_TRUE(before.population > after.population ||
                (before.population == after.population && before.id < after.id))
        << i;
  }
  // The populations are 0 to 60 but for 24, in no order of the ids: the ten least
  // populous (0 to 9) are left out.
  EXPECT_EQ(places.front().population, 60);
  EXPECT_EQ(places.back().population, 10);
}

struct RankCase {
  const char* name;
  std::string places;
  std::vector<std::int64_t> ids;
};

TEST_F(Gazetteer, PlacesRankByPopulationThenBySmallerIdWithAnUnknownPopulationLast) {
  const std::vector<RankCase> cases = {
      {"equal populations", "(9,'Laren','NL','Gelderland',NULL,52.2,6.4,500),(4,'Laren','NL','Noord-Holland',"
       "'Gemeente Laren',52.25,5.22,500)", {4, 9}},
      // Answered as 0 after even a known population of 0, where it failed the lookup.
      {"an unknown population", "(1,'Laren','NL',NULL,NULL,51,5,NULL),(2,'Laren','BE',NULL,NULL,50,4,0),"
       "(3,'Laren','DE',NULL,NULL,49,8,1200)", {3, 2, 1}},
  };
  for (const auto& c : cases) {
    fs::remove(plainFile());
    writeGazetteer(plainFile(), "INSERT INTO gazetteer VALUES" + c.places +
                                    ";INSERT INTO names SELECT 'laren', id FROM gazetteer;");
    std::vector<std::int64_t> ids;
    for (const auto& place : lookup({"laren"})) ids.push_back(place.id);
    EXPECT_EQ(ids, c.ids) << c.name;
  }
  auto places = lookup({"laren"});
  EXPECT_EQ(places.back().population, 0);
}

TEST_F(Gazetteer, TheAnswerHoldsTheAskedKeysOnlyOnceEachInKeyOrder) {
  writeGazetteer(plainFile(),
                 "INSERT INTO gazetteer VALUES(1,'Assen','NL','Drenthe',NULL,53,6.56,68000),"
                 "(2,'Zwolle','NL','Overijssel',NULL,52.5,6.08,130000),(3,'Ede','NL','Gelderland',NULL,52,5.66,"
                 "120000);"
                 "INSERT INTO names VALUES('zwolle',2),('assen',1),('ede',3),('ede',3);");
  auto places = lookup({"zwolle", "niets", "assen", "zwolle"});
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places[0].key, "assen");
  EXPECT_EQ(places[0].name, "Assen");
  EXPECT_EQ(places[0].admin1, "Drenthe");
  EXPECT_DOUBLE_EQ(places[0].latitude, 53.0) << "an INTEGER coordinate is read as a number";
  EXPECT_EQ(places[1].key, "zwolle");
  EXPECT_TRUE(lookup({"niets"}).empty());
  EXPECT_EQ(lookup({"ede"}).size(), 2u) << "a place linked twice under one key is listed twice";
}

TEST_F(Gazetteer, AValueOfAnotherTypeFailsTheWholeLookupWithTheDatabaseLayersText) {
  writeGazetteer(plainFile(),
                 "INSERT INTO gazetteer VALUES(1,'Goed','NL',NULL,NULL,51,5,10),(2,'Slecht','NL',NULL,NULL,'noord',5,10);"
                 "INSERT INTO names VALUES('goed',1),('slecht',2);");
  EXPECT_EQ(lookup({"goed"}).size(), 1u);
  EXPECT_EQ(errorOf(gazetteer_lookup(folder(), {"goed", "slecht"})),
            "Invalid column type Text at index: 6, name: latitude");
}

TEST_F(Gazetteer, InfoDescribesTheFile) {
  writeGazetteer(plainFile(), manyPlaces(3));
  auto info = gazetteer_info(folder());
  ASSERT_TRUE(info) << info.error();
  EXPECT_EQ(infoJson(*info).text, R"({"edition":"test 1","entries":3,"source":"Test places","license":"CC0"})");
}

struct InfoFailure {
  const char* name;
  std::string meta;
  std::string expected;
};

TEST_F(Gazetteer, TheFirstMissingOrUnreadableMetaKeyEndsInfo) {
  const std::vector<InfoFailure> cases = {
      {"no source", "('edition','e'),('license','l')", "gazetteer meta source: Query returned no rows"},
      {"no edition", "('source','s')", "gazetteer meta edition: Query returned no rows"},
      {"no text as licence", "('edition','e'),('source','s'),('license',NULL)",
       "gazetteer meta license: Invalid column type Null at index: 0, name: value"},
  };
  for (const auto& c : cases) {
    fs::remove(plainFile());
    writeGazetteer(plainFile(), "", c.meta);
    auto info = gazetteer_info(folder());
    ASSERT_FALSE(info) << c.name;
    EXPECT_EQ(info.error(), c.expected) << c.name;
  }
}

TEST_F(Gazetteer, AFileThatIsNoGazetteerAnswersTheDatabasesOwnText) {
  fs::create_directories(plainFile().parent_path());
  std::ofstream(plainFile()) << "not a database at all, and long enough to be read as one by SQLite..........";
  EXPECT_EQ(errorOf(gazetteer_info(folder())), "file is not a database");
  fs::remove(plainFile());
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(plainFile().c_str(), &raw), SQLITE_OK);
  sqlite3_exec(raw, "CREATE TABLE other(x)", nullptr, nullptr, nullptr);
  sqlite3_close(raw);
  EXPECT_EQ(errorOf(gazetteer_info(folder())), "no such table: gazetteer");
  EXPECT_EQ(errorOf(gazetteer_lookup(folder(), {"x"})), "no such table: names");
}

TEST_F(Gazetteer, TheFileIsOpenedReadOnlyAndNeverCreated) {
  auto missing = folder() / "resources" / "missing.sqlite";
  auto opened = open_gazetteer(missing);
  ASSERT_FALSE(opened);
  EXPECT_TRUE(opened.error().starts_with("gazetteer: ")) << opened.error();
  EXPECT_FALSE(fs::exists(missing));

  writeGazetteer(plainFile());
  auto connection = open_gazetteer(plainFile());
  ASSERT_TRUE(connection) << connection.error();
  EXPECT_NE(sqlite3_exec(connection->get(), "INSERT INTO meta VALUES('x','y')", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_db_readonly(connection->get(), "main"), 1);
}

TEST(GazetteerJson, KeepsTheMembersInTheirOrderAndWritesAsTheJsonLibraryDoes) {
  std::vector<GazetteerPlace> places = {
      {"leiden", 7, "Leiden", "NL", "Zuid-Holland", std::nullopt, 52.16, 4.49, 125000},
      {"x", -2, "\"Quote\"\n\xff", "NL", std::nullopt, "Gemeente X", 53, -0.1, 0},
  };
  auto text = placesJson(places).text;
  EXPECT_EQ(text,
            R"([{"key":"leiden","id":7,"name":"Leiden","country":"NL","admin1":"Zuid-Holland","admin2":null,)"
            R"("latitude":52.16,"longitude":4.49,"population":125000},)"
            R"({"key":"x","id":-2,"name":"\"Quote\"\n)" "\uFFFD" R"(","country":"NL","admin1":null,)"
            R"("admin2":"Gemeente X","latitude":53.0,"longitude":-0.1,"population":0}])");
  auto parsed = platform::Json::parse(text);
  EXPECT_EQ(parsed[1]["latitude"].get<double>(), 53.0);
  EXPECT_EQ(placesJson({}).text, "[]");
}

}  // namespace
}  // namespace verdalin::geocode
