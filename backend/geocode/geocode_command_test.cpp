#include <gtest/gtest.h>

#include <cstdlib>

#include "backend/app/test_app.hpp"
#include "geocode_online.hpp"
#include "platform/core/scratch_folder.hpp"
#include "stand_in_geocoders.hpp"
#include "test_gazetteer.hpp"

namespace verdalin::geocode {
namespace {

using app::errorOf;
using platform::Json;

/// The resource folder the application is started with, set before it starts.
struct TestResources {
  explicit TestResources(const std::filesystem::path& folder) { ::setenv("VERDALIN_RESOURCE_DIR", folder.c_str(), 1); }
  ~TestResources() { ::unsetenv("VERDALIN_RESOURCE_DIR"); }
};

std::string textOf(const platform::CommandAnswer& answer) {
  auto* text = std::get_if<platform::JsonText>(&answer);
  return text ? text->text : "<not JSON text> " + errorOf(answer);
}

/// The gazetteer and geocoding commands as the page calls them, through the real dispatcher.
class GeocodeCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    writeGazetteer(scratch.path() / "resources" / "gazetteer.sqlite",
                   "INSERT INTO gazetteer VALUES(7,'Leiden','NL','Zuid-Holland',NULL,52.16,4.49,125000);"
                   "INSERT INTO names VALUES('leiden',7);");
    auto authorityFile = (scratch.path() / "authority.pem").string();
    authority.writeAuthority(authorityFile);
    setGeocoderRouteForTests(geocoders.address(), authorityFile);
  }
  void TearDown() override { setGeocoderRouteForTests("", ""); }

  testing::ScratchFolder scratch;
  TestResources resources{scratch.path()};
  app::TestApp test;
  net::TestAuthority authority{"DNS:" + std::string(*geocoderHost("nominatim")) + ",DNS:" +
                               std::string(*geocoderHost("pdok"))};
  StandInGeocoders geocoders{authority};
};

TEST_F(GeocodeCommands, TheGazetteerAnswersItsInfoAndPlaces) {
  EXPECT_EQ(textOf(test.call("gazetteer_info")),
            R"({"edition":"test 1","entries":1,"source":"Test places","license":"CC0"})");
  EXPECT_EQ(textOf(test.call("gazetteer_lookup", {{"keys", {"leiden", "elders"}}})),
            R"([{"key":"leiden","id":7,"name":"Leiden","country":"NL","admin1":"Zuid-Holland","admin2":null,)"
            R"("latitude":52.16,"longitude":4.49,"population":125000}])");
}

TEST_F(GeocodeCommands, GeocodingAnswersStatusBodyAndCachedAndKeepsTheAnswerInTheAppDataFolder) {
  Json args{{"provider", "pdok"}, {"query", "Leiden"}};
  EXPECT_EQ(textOf(test.call("geocode_online", args)),
            R"({"status":200,"body":"{\"path\":\"/locatieserver/v3/free\",\"n\":1}","cached":false})");
  EXPECT_EQ(textOf(test.call("geocode_online", args)),
            R"({"status":200,"body":"{\"path\":\"/locatieserver/v3/free\",\"n\":1}","cached":true})");
  auto folder = test.app().folders().appData / "geo-cache";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
  EXPECT_EQ(geocoders.seen().size(), 1u);
}

struct RefusalCase {
  const char* command;
  Json args;
  std::string expected;
};

TEST_F(GeocodeCommands, MalformedArgumentsFailBeforeAnyWork) {
  const std::vector<RefusalCase> cases = {
      {"gazetteer_lookup", Json::object(), "invalid args `keys` for command `gazetteer_lookup`: "},
      {"gazetteer_lookup", {{"keys", "leiden"}}, "invalid args `keys` for command `gazetteer_lookup`: "},
      {"gazetteer_lookup", {{"keys", {"leiden", 3}}}, "invalid args `keys` for command `gazetteer_lookup`: "},
      {"geocode_online", {{"query", "Leiden"}}, "invalid args `provider` for command `geocode_online`: "},
      {"geocode_online", {{"provider", "pdok"}, {"query", 5}}, "invalid args `query` for command `geocode_online`: "},
  };
  for (const auto& c : cases) {
    auto error = errorOf(test.call(c.command, c.args));
    EXPECT_TRUE(error.starts_with(c.expected)) << c.command << " " << c.args.dump() << ": " << error;
  }
  EXPECT_TRUE(geocoders.seen().empty());
}

}  // namespace
}  // namespace verdalin::geocode
