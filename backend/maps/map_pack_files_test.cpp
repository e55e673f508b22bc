#include <gtest/gtest.h>

#include "map_test_support.hpp"

namespace verdalin::maps {
namespace {

using app::errorOf;
using platform::Json;

std::string bytesOf(const platform::CommandAnswer& answer) {
  auto* bytes = std::get_if<platform::Bytes>(&answer);
  if (bytes == nullptr) {
    ADD_FAILURE() << "no bytes: " << errorOf(answer);
    return {};
  }
  return {bytes->begin(), bytes->end()};
}

std::string jsonTextOf(const platform::CommandAnswer& answer) {
  auto* text = std::get_if<platform::JsonText>(&answer);
  return text ? text->text : "<not JSON text: " + errorOf(answer) + ">";
}

using MapPackFiles = MapCommandTest;

TEST_F(MapPackFiles, AFirstStartListsTheWorldMapAndNoPacksAndCreatesNoFolder) {
  EXPECT_EQ(jsonTextOf(test.call("map_files")), R"({"earth":false,"packs":[]})");
  writeFile(program.resources() / "earth.pmtiles", pmtilesBytes(3, "world"));
  EXPECT_EQ(jsonTextOf(test.call("map_files")), R"({"earth":true,"packs":[]})");
  EXPECT_FALSE(std::filesystem::exists(mapsFolder()));
}

TEST_F(MapPackFiles, ListsOnlyWellNamedPacksSortedById) {
  for (const char* name : {"nl.pmtiles", "custom-a.pmtiles", "de.pmtiles.part", "DE.pmtiles", "x_y.pmtiles", "readme.txt",
                           "earth.pmtiles"})
    writeFile(mapsFolder() / name, "12345");
  writeFile(mapsFolder() / (std::string(64, 'z') + ".pmtiles"), "1");
  writeFile(mapsFolder() / (std::string(65, 'z') + ".pmtiles"), "1");
  EXPECT_EQ(jsonTextOf(test.call("map_files")),
            R"({"earth":false,"packs":[{"id":"custom-a","bytes":5},{"id":"earth","bytes":5},{"id":"nl","bytes":5},{"id":")" +
                std::string(64, 'z') + R"(","bytes":1}]})");
}

TEST_F(MapPackFiles, ReadsRangesOfPacksAndOfTheWorldMap) {
  writeFile(mapsFolder() / "nl.pmtiles", "0123456789");
  writeFile(program.resources() / "earth.pmtiles", "abcdef");
  struct Case {
    const char* id;
    std::uint64_t offset, length;
    std::string bytes;
  };
  const Case cases[] = {
      {"nl", 2, 3, "234"}, {"nl", 8, 100, "89"}, {"nl", 10, 5, ""}, {"nl", 1000, 5, ""},
      {"nl", 3, 0, ""},    {"earth", 1, 2, "bc"}, {"nl", 0, 16 * 1024 * 1024, "0123456789"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(bytesOf(test.call("map_read", {{"id", c.id}, {"offset", c.offset}, {"length", c.length}})), c.bytes)
        << c.id << " " << c.offset << " " << c.length;
}

TEST_F(MapPackFiles, ReadRefusalsComeInTheirOrder) {
  writeFile(mapsFolder() / "nl.pmtiles", "0123456789");
  struct Case {
    std::string id;
    std::uint64_t length;
    std::string error;
  };
  const Case cases[] = {
      {"NL", 1, "map: invalid id \"NL\""},
      {"nl.pmtiles", 1, "map: invalid id \"nl.pmtiles\""},
      {std::string(65, 'a'), 1, "map: invalid id \"" + std::string(65, 'a') + "\""},
      {"NL", 16 * 1024 * 1024 + 1, "map: invalid id \"NL\""},
      {"missing", 16 * 1024 * 1024 + 1, "map: read too large"},
      {"missing", 1, "No such file or directory (os error 2)"},
      {std::string(64, 'a'), 1, "No such file or directory (os error 2)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(errorOf(test.call("map_read", {{"id", c.id}, {"offset", 0}, {"length", c.length}})), c.error) << c.id;
}

TEST_F(MapPackFiles, ImportingTheSameNameTwiceUpdatesOnePack) {
  auto chosen = test.home() / "Downloads" / "Oude kaart.pmtiles";
  writeFile(chosen, pmtilesBytes(3, "first"));
  EXPECT_EQ(std::get<Json>(test.call("map_import", {{"path", chosen.string()}})), "custom-oude-kaart");
  writeFile(chosen, pmtilesBytes(3, "second"));
  EXPECT_EQ(std::get<Json>(test.call("map_import", {{"path", chosen.string()}})), "custom-oude-kaart");
  EXPECT_EQ(jsonTextOf(test.call("map_files")), R"({"earth":false,"packs":[{"id":"custom-oude-kaart","bytes":14}]})");
  EXPECT_EQ(readFile(mapsFolder() / "custom-oude-kaart.pmtiles"), pmtilesBytes(3, "second"));
  EXPECT_FALSE(std::filesystem::exists(mapsFolder() / "custom-oude-kaart.pmtiles.part"));
}

TEST_F(MapPackFiles, ImportRefusesOtherFilesAndPathsOutsideTheUsersReach) {
  auto version2 = test.home() / "old.pmtiles";
  writeFile(version2, pmtilesBytes(2, "body"));
  auto shortFile = test.home() / "short.pmtiles";
  writeFile(shortFile, "PMTiles");
  const std::string notPmtiles = "map: not a PMTiles file (version 3)";
  EXPECT_EQ(errorOf(test.call("map_import", {{"path", version2.string()}})), notPmtiles);
  EXPECT_EQ(errorOf(test.call("map_import", {{"path", shortFile.string()}})), notPmtiles);
  EXPECT_EQ(errorOf(test.call("map_import", {{"path", (test.home() / "none.pmtiles").string()}})), notPmtiles);
  // A key file is never copied, whatever its first bytes.
  auto key = test.home() / ".ssh" / "id_ed25519";
  writeFile(key, pmtilesBytes(3, "secret"));
  EXPECT_EQ(errorOf(test.call("map_import", {{"path", key.string()}})), "not an allowed path: " + key.string());
  EXPECT_EQ(errorOf(test.call("map_import", {{"path", "relative.pmtiles"}})), "not an allowed path: relative.pmtiles");
  EXPECT_FALSE(std::filesystem::exists(mapsFolder()));
}

TEST_F(MapPackFiles, DeletesPacksButNeverTheWorldMap) {
  writeFile(mapsFolder() / "nl.pmtiles", "x");
  EXPECT_EQ(std::get<Json>(test.call("map_delete", {{"id", "nl"}})), Json());
  EXPECT_FALSE(std::filesystem::exists(mapsFolder() / "nl.pmtiles"));
  EXPECT_EQ(std::get<Json>(test.call("map_delete", {{"id", "nl"}})), Json());
  EXPECT_EQ(errorOf(test.call("map_delete", {{"id", "earth"}})), "map: the bundled map cannot be removed");
  EXPECT_EQ(errorOf(test.call("map_delete", {{"id", "Nl"}})), "map: invalid id \"Nl\"");
}

}  // namespace
}  // namespace verdalin::maps
