#include <gtest/gtest.h>

#include <fstream>

#include "backend/app/test_app.hpp"
#include "stand_in_tile_service.hpp"
#include "tile_cache.hpp"
#include "tile_source.hpp"
#include "tile_test_support.hpp"

namespace verdalin::online_tiles {
namespace {

using app::errorOf;
using platform::Json;
using namespace std::chrono_literals;

std::string tilePath(const std::string& version, const std::string& zxy) { return "/planet/" + version + "/" + zxy + ".pbf"; }

class OnlineTileCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    authorityFile = (test.home() / "authority.pem").string();
    authority.writeAuthority(authorityFile);
    route(service.address());
  }
  void TearDown() override {
    setOnlineTilesRouteForTests("", "");
    setOnlineTilesLimitsForTests(0ms, 0ms);
  }
  void route(const std::string& address) { setOnlineTilesRouteForTests(address, authorityFile); }

  platform::CommandAnswer tile(std::uint32_t z, std::uint32_t x, std::uint32_t y) {
    return test.call("map_online_tile", {{"z", z}, {"x", x}, {"y", y}});
  }
  std::string bytesOf(const platform::CommandAnswer& answer) {
    auto* bytes = std::get_if<platform::Bytes>(&answer);
    if (!bytes) return "<error " + errorOf(answer) + ">";
    return {bytes->begin(), bytes->end()};
  }
  std::filesystem::path cache() { return test.app().folders().appData / "online-tiles"; }
  std::string cached(const std::string& version, const std::string& zxy) {
    auto slash = zxy.find('/', 0);
    auto rest = zxy.substr(slash + 1);
    std::ifstream in(cache() / version / zxy.substr(0, slash) / (rest.replace(rest.find('/'), 1, "_") + ".pbf"),
                     std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : "<none>";
  }
  void writeTemplate(const std::string& text) {
    std::filesystem::create_directories(cache());
    std::ofstream(cache() / "template.txt") << text;
  }
  std::string readTemplate() {
    std::ifstream in(cache() / "template.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  app::TestApp test;
  std::string authorityFile;
  net::TestAuthority authority{"DNS:" + std::string(online_tiles_base().substr(8))};
  StandInTileService service{authority};
};

TEST_F(OnlineTileCommand, FetchesATileOnceAndAnswersItWithTheLandLayerFromTheCache) {
  service.serveVersion("v1");
  service.answer(tilePath("v1", "3/4/2"), {200, "\x1a\x03" "abc"});
  auto first = bytesOf(tile(3, 4, 2));
  ASSERT_EQ(first.size(), 5u + 33u) << first;
  EXPECT_EQ(first.substr(0, 5), "\x1a\x03" "abc");
  EXPECT_EQ(cached("v1", "3/4/2"), "\x1a\x03" "abc");
  EXPECT_TRUE(readTemplate().starts_with("v1 "));
  EXPECT_EQ(bytesOf(tile(3, 4, 2)), first);
  EXPECT_EQ(service.asked(tilePath("v1", "3/4/2")), 1);
  EXPECT_EQ(service.asked("/planet"), 1);
}

TEST_F(OnlineTileCommand, StoresGzipTilesUnpackedAndNeverStoresWhatTheServiceLacks) {
  service.serveVersion("v1");
  service.answer(tilePath("v1", "1/0/0"), {200, gzipped("packed tile")});
  service.answer(tilePath("v1", "1/1/0"), {204, ""});
  service.answer(tilePath("v1", "1/0/1"), {200, ""});
  EXPECT_EQ(bytesOf(tile(1, 0, 0)).substr(0, 11), "packed tile");
  EXPECT_EQ(cached("v1", "1/0/0"), "packed tile");
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(bytesOf(tile(1, 1, 0)), "");  // 204
    EXPECT_EQ(bytesOf(tile(1, 1, 1)), "");  // 404
    EXPECT_EQ(bytesOf(tile(1, 0, 1)), "");  // empty body: stored, answered without land
  }
  EXPECT_EQ(service.asked(tilePath("v1", "1/1/0")), 2);
  EXPECT_EQ(service.asked(tilePath("v1", "1/1/1")), 2);
  EXPECT_EQ(service.asked(tilePath("v1", "1/0/1")), 1);
  EXPECT_EQ(cached("v1", "1/1/1"), "<none>");
}

TEST_F(OnlineTileCommand, RefusalsAndFailuresOfTheService) {
  service.serveVersion("v1");
  service.answer(tilePath("v1", "2/0/0"), {500, "oops"});
  service.answer(tilePath("v1", "2/0/1"), {200, std::string(kMaxTileBytes + 1, 'x')});
  service.answer(tilePath("v1", "2/0/2"), {200, gzipped(std::string(kMaxTileBytes + 1, 'x'))});
  service.answer(tilePath("v1", "2/0/3"), {302, ""});
  service.answer(tilePath("v1", "2/1/0"), {200, std::string(kMaxTileBytes, 'x')});
  struct Case {
    std::uint32_t z, x, y;
    std::string error;
  };
  const Case cases[] = {
      {15, 0, 0, "host_refused: tile 15/0/0"},     {0, 1, 0, "host_refused: tile 0/1/0"},
      {2, 0, 0, "online map: status 500"},          {2, 0, 1, "online map: tile too large"},
      {2, 0, 2, "tile: too large"},                 {2, 0, 3, "online map: status 302"},
  };
  for (const auto& c : cases) EXPECT_EQ(errorOf(tile(c.z, c.x, c.y)), c.error) << c.z << "/" << c.x << "/" << c.y;
  EXPECT_EQ(bytesOf(tile(2, 1, 0)).size(), kMaxTileBytes + 33);
  EXPECT_EQ(cached("v1", "2/0/2"), "<none>");
}

TEST_F(OnlineTileCommand, AFirstStartWithoutTheServiceFailsOffline) {
  route("127.0.0.1:1");
  EXPECT_EQ(errorOf(tile(0, 0, 0)), "offline: no connection");
  EXPECT_FALSE(std::filesystem::exists(cache()));
}

TEST_F(OnlineTileCommand, AStaleVersionKeepsTheCacheInUseAndAnUnreachableServiceIsNotWaitedForAgain) {
  setOnlineTilesLimitsForTests(1000ms, 60'000ms);
  writeTemplate("v1 5");
  std::filesystem::create_directories(cache() / "v1" / "3");
  std::ofstream(cache() / "v1" / "3" / "1_1.pbf") << "kept";
  service.answer("/planet", {200, "", true});  // the description never comes
  EXPECT_EQ(bytesOf(tile(3, 1, 1)).substr(0, 4), "kept");
  // The first request waited for the description; the next ones do not.
  auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(bytesOf(tile(3, 1, 1)).substr(0, 4), "kept");
  EXPECT_EQ(errorOf(tile(3, 2, 2)), "offline: interrupted");
  EXPECT_LT(std::chrono::steady_clock::now() - started, 500ms);
  EXPECT_EQ(service.asked("/planet"), 1);
  EXPECT_EQ(service.asked(tilePath("v1", "3/2/2")), 0);
  EXPECT_EQ(readTemplate(), "v1 5");
}

TEST_F(OnlineTileCommand, ATileThatStallsLeavesTheServiceAloneForAWhile) {
  setOnlineTilesLimitsForTests(500ms, 60'000ms);
  service.serveVersion("v1");
  service.answer(tilePath("v1", "1/0/0"), {200, "cached"});
  service.answer(tilePath("v1", "1/1/0"), {200, "", true});
  EXPECT_EQ(bytesOf(tile(1, 0, 0)).substr(0, 6), "cached");
  EXPECT_EQ(errorOf(tile(1, 1, 0)), "offline: interrupted");
  EXPECT_EQ(errorOf(tile(1, 0, 1)), "offline: interrupted");
  EXPECT_EQ(bytesOf(tile(1, 0, 0)).substr(0, 6), "cached");
  EXPECT_EQ(service.asked(tilePath("v1", "1/0/1")), 0);
}

TEST_F(OnlineTileCommand, ANewVersionRemovesTheOldOnesTiles) {
  writeTemplate("old 5");
  std::filesystem::create_directories(cache() / "old" / "0");
  std::ofstream(cache() / "old" / "0" / "0_0.pbf") << "old tile";
  service.serveVersion("new");
  service.answer(tilePath("new", "0/0/0"), {200, "new tile"});
  EXPECT_EQ(bytesOf(tile(0, 0, 0)).substr(0, 8), "new tile");
  EXPECT_FALSE(std::filesystem::exists(cache() / "old"));
}

TEST_F(OnlineTileCommand, AFreshVersionIsUsedWithoutAsking) {
  writeTemplate("v1 " + std::to_string(std::time(nullptr) - 100));
  service.answer(tilePath("v1", "0/0/0"), {200, "t"});
  EXPECT_EQ(bytesOf(tile(0, 0, 0)).size(), 34u);
  EXPECT_EQ(service.asked("/planet"), 0);
}

TEST_F(OnlineTileCommand, ADescriptionPointingElsewhereGivesWayToTheKnownVersionAndIsAskedAgain) {
  writeTemplate("v1 5");
  service.answer("/planet", {200, R"({"tiles":["https://elsewhere.example/planet/v2/{z}/{x}/{y}.pbf"]})"});
  service.answer(tilePath("v1", "0/0/0"), {200, "t"});
  EXPECT_EQ(bytesOf(tile(0, 0, 0)).size(), 34u);
  EXPECT_EQ(bytesOf(tile(0, 0, 0)).size(), 34u);
  EXPECT_EQ(service.asked("/planet"), 2);
  EXPECT_EQ(readTemplate(), "v1 5");
}

}  // namespace
}  // namespace verdalin::online_tiles
