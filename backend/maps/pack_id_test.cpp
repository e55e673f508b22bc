#include "pack_id.hpp"

#include <gtest/gtest.h>

namespace verdalin::maps {
namespace {

TEST(PackId, TakesOnlyLowerCaseLettersDigitsAndDashesUpToSixtyFour) {
  EXPECT_TRUE(isPackId("nl"));
  EXPECT_TRUE(isPackId("be-lu"));
  EXPECT_TRUE(isPackId("-"));
  EXPECT_TRUE(isPackId(std::string(64, 'a')));
  EXPECT_FALSE(isPackId(std::string(65, 'a')));
  for (const char* bad : {"", "NL", "nl.pmtiles", "n l", "x_y", "frysl\xc3\xa2n"}) EXPECT_FALSE(isPackId(bad)) << bad;
}

TEST(PackId, QuotesTheRefusedIdWithItsEscapes) {
  EXPECT_EQ(invalidIdText("NL"), "map: invalid id \"NL\"");
  EXPECT_EQ(invalidIdText("a\"b\\c\n"), "map: invalid id \"a\\\"b\\\\c\\n\"");
}

TEST(CustomMapId, SlugsTheFileStem) {
  struct Case {
    std::string path;
    std::string id;
  };
  const std::string sixty(60, 'k');
  const std::string dashAt48 = std::string(47, 'b') + " tail";
  const Case cases[] = {
      {"/home/a/My Map (2).pmtiles", "custom-my-map-2"},
      {"/home/a/---.pmtiles", "custom-map"},
      {"/home/a/Fryslân.pmtiles", "custom-frysl-n"},
      {"/home/a/Oude kaart.pmtiles", "custom-oude-kaart"},
      {"/home/a/noext", "custom-noext"},
      {"/home/a/two.dots.pmtiles", "custom-two-dots"},
      {"/home/a/ÄBC.pmtiles", "custom-bc"},
      {"/home/a/\u212Aaart.pmtiles", "custom-kaart"},  // the Kelvin sign lower-cases to a plain k
      {"/home/a/" + sixty + ".pmtiles", "custom-" + std::string(48, 'k')},
      {"/home/a/" + dashAt48 + ".pmtiles", "custom-" + std::string(47, 'b')},
  };
  for (const auto& c : cases) EXPECT_EQ(custom_map_id(c.path), c.id) << c.path;
}

}  // namespace
}  // namespace verdalin::maps
