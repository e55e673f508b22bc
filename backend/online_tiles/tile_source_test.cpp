#include "tile_source.hpp"

#include <gtest/gtest.h>

namespace verdalin::online_tiles {
namespace {

TEST(TemplateText, ReadsTheVersionAndWhenItWasRead) {
  struct Case {
    std::string text;
    std::optional<std::string> version;
    std::uint64_t readAt;
  };
  const std::string forty(40, 'v');
  const Case cases[] = {
      {"abc 123", "abc", 123},
      {"  \n abc +5 \t\n", "abc", 5},
      {"abc", std::nullopt, 0},
      {"abc x", "abc", 0},
      {"abc  5", "abc", 0},
      {"abc ", std::nullopt, 0},
      {"abc 18446744073709551616", "abc", 0},
      {"abc 18446744073709551615", "abc", 18446744073709551615u},
      {forty + " 7", forty, 7},
      {forty + "v 7", std::nullopt, 0},
      {"a.b 7", std::nullopt, 0},
      {"caf\xe9 7", std::nullopt, 0},
  };
  for (const auto& c : cases) {
    auto read = parseTemplateText(c.text);
    EXPECT_EQ(read.version, c.version) << c.text;
    EXPECT_EQ(read.readAt, c.readAt) << c.text;
  }
}

TEST(TileVersionAge, IsFreshBelowSixHoursAndAFutureTimeCountsAsNow) {
  TileVersion known{"v1", 100'000};
  EXPECT_TRUE(isFresh(known, 100'000 + 21'599));
  EXPECT_FALSE(isFresh(known, 100'000 + 21'600));
  EXPECT_TRUE(isFresh(known, 50));
  EXPECT_FALSE(isFresh(TileVersion{"v1", 0}, 21'600));
  EXPECT_FALSE(isFresh(TileVersion{std::nullopt, 100'000}, 100'000));
}

TEST(TileJson, TakesTheVersionOfTheFirstTilesAddressUnderThePlanet) {
  const std::string base = "https://tiles.example";
  struct Case {
    std::string text;
    std::string result;  // the version, or the refusal
  };
  const Case cases[] = {
      {R"({"tiles":["https://tiles.example/planet/20260101_ab-c/{z}/{x}/{y}.pbf"]})", "20260101_ab-c"},
      {R"({"tiles":["https://tiles.example/planet/)" + std::string(40, 'v') + R"(/{z}/{x}/{y}.pbf"]})", std::string(40, 'v')},
      {R"({"tiles":["https://tiles.example/planet/)" + std::string(41, 'v') + R"(/{z}/{x}/{y}.pbf"]})",
       "host_refused: unexpected tiles version"},
      {R"({"tiles":["https://tiles.example/planet//{z}/{x}/{y}.pbf"]})", "host_refused: unexpected tiles version"},
      {R"({"tiles":["https://tiles.example/planet/a.b/{z}/{x}/{y}.pbf"]})", "host_refused: unexpected tiles version"},
      {R"({"tiles":["https://other.example/planet/v1/{z}/{x}/{y}.pbf"]})", "host_refused: unexpected tiles address"},
      {R"({"tiles":["https://tiles.example/elsewhere/v1/{z}/{x}/{y}.pbf"]})", "host_refused: unexpected tiles address"},
      {R"({"tiles":["https://tiles.example/planet/v1/{z}/{x}/{y}.png"]})", "host_refused: unexpected tiles address"},
      {R"({"tiles":[]})", "tilejson: no tiles address"},
      {R"({"tiles":[3]})", "tilejson: no tiles address"},
      {R"({"tiles":"x"})", "tilejson: no tiles address"},
      {R"({"name":"planet"})", "tilejson: no tiles address"},
      {R"([1])", "tilejson: no tiles address"},
  };
  for (const auto& c : cases) {
    auto read = parse_tilejson(base, c.text);
    EXPECT_EQ(read ? *read : read.error(), c.result) << c.text;
  }
  auto broken = parse_tilejson(base, "{not json");
  ASSERT_FALSE(broken);
  EXPECT_TRUE(broken.error().starts_with("tilejson: ")) << broken.error();
}

}  // namespace
}  // namespace verdalin::online_tiles
