#include <gtest/gtest.h>

#include "gazetteer.hpp"

namespace verdalin::geocode {
namespace {

const std::filesystem::path kResources = VERDALIN_RESOURCE_FOLDER;

TEST(GeneratedGazetteer, NamesItsSourceAndLicenceAndCountsItsPlaces) {
  auto info = gazetteer_info(kResources);
  ASSERT_TRUE(info) << info.error();
  EXPECT_TRUE(info->edition.starts_with("GeoNames cities1000")) << info->edition;
  EXPECT_EQ(info->source, "GeoNames, geonames.org");
  EXPECT_EQ(info->license, "CC BY 4.0");
  EXPECT_GT(info->entries, 130000);
}

struct Expected {
  std::string key;
  std::string name;
  std::string country;
  std::optional<std::string> admin1;
  std::optional<std::string> admin2;
};

TEST(GeneratedGazetteer, FindsDutchAndBelgianPlacesWithTheirProvincesMostPopulousFirst) {
  const std::vector<Expected> cases = {
      {"utrecht", "Utrecht", "NL", "Utrecht", std::nullopt},
      {"s hertogenbosch", "'s-Hertogenbosch", "NL", "Noord-Brabant", std::nullopt},
      {"oosterhout", "Oosterhout", "NL", "Noord-Brabant", std::nullopt},
      {"sint niklaas", "Sint-Niklaas", "BE", "Vlaanderen", "Oost-Vlaanderen"},
      {"hasselt", "Hasselt", "BE", "Vlaanderen", "Limburg"},
  };
  std::vector<std::string> keys;
  for (const auto& c : cases) keys.push_back(c.key);
  auto places = gazetteer_lookup(kResources, keys);
  ASSERT_TRUE(places) << places.error();
  for (const auto& c : cases) {
    auto first = std::find_if(places->begin(), places->end(), [&](const auto& place) { return place.key == c.key; });
    ASSERT_NE(first, places->end()) << c.key;
    EXPECT_EQ(first->name, c.name);
    EXPECT_EQ(first->country, c.country);
    EXPECT_EQ(first->admin1, c.admin1) << c.key;
    EXPECT_EQ(first->admin2, c.admin2) << c.key;
    EXPECT_GT(first->population, 1000);
  }
  auto hasselts = std::count_if(places->begin(), places->end(), [](const auto& place) { return place.key == "hasselt"; });
  EXPECT_GE(hasselts, 2) << "the Belgian and the Dutch Hasselt";
}

}  // namespace
}  // namespace verdalin::geocode
