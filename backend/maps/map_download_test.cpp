#include <gtest/gtest.h>

#include <future>

#include "map_catalogue.hpp"
#include "map_download.hpp"
#include "map_test_support.hpp"
#include "platform/core/sha256.hpp"
#include "stand_in_map_host.hpp"

namespace verdalin::maps {
namespace {

using app::errorOf;
using platform::Json;
using namespace std::chrono_literals;

class MapDownloadTest : public MapCommandTest {
 protected:
  void SetUp() override {
    auto authorityFile = (test.home() / "authority.pem").string();
    authority.writeAuthority(authorityFile);
    setMapDownloadRouteForTests(host.address(), authorityFile);
  }
  void TearDown() override {
    setMapDownloadRouteForTests("", "");
    setMapDownloadLimitsForTests(0ms, 0ms);
  }

  static std::string url(const std::string& file = kNlPack) { return std::string(map_download_base()) + file; }
  Json args(const std::string& id = "nl", const std::string& address = url(), std::string sha256 = {}) {
    return {{"id", id}, {"url", address}, {"sha256", sha256.empty() ? nlDigest : sha256}};
  }
  std::vector<std::string> filesInMaps() {
    std::vector<std::string> names;
    if (std::filesystem::exists(mapsFolder()))
      for (const auto& entry : std::filesystem::directory_iterator(mapsFolder())) names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return names;
  }
  Json downloads() { return std::get<Json>(test.call("map_downloads")); }
  /// Waits until the running download has written part of its body.
  void waitForAPartFile() {
    for (int i = 0; i < 500; ++i) {
      for (const auto& name : filesInMaps())
        if (name.ends_with(".part") && std::filesystem::file_size(mapsFolder() / name) > 0) return;
      std::this_thread::sleep_for(10ms);
    }
    FAIL() << "no part file was written";
  }

  std::string nlPack = builtPack(kNlPack);
  std::string nlDigest = platform::sha256Hex(nlPack);
  net::TestAuthority authority{"DNS:" + std::string(map_download_base().substr(8, map_download_base().find('/', 8) - 8))};
  StandInMapHost host{authority};
};

TEST_F(MapDownloadTest, TheCompiledCatalogueHoldsThePacksTheBuildMade) {
  auto pack = findCataloguePack(kNlPack);
  ASSERT_TRUE(pack);
  EXPECT_EQ(pack->bytes, nlPack.size());
  EXPECT_EQ(pack->sha256, nlDigest);
  EXPECT_FALSE(findCataloguePack("nl.pmtiles"));
}

TEST_F(MapDownloadTest, InstallsAVerifiedPackWithOrWithoutAnAnnouncedLength) {
  for (auto mode : {StandInMapHost::Mode::Whole, StandInMapHost::Mode::Chunked}) {
    host.answer(mode);
    auto upper = nlDigest;
    std::ranges::transform(upper, upper.begin(), ::toupper);
    EXPECT_EQ(std::get<Json>(test.call("map_download", args("nl", url(), upper))), Json());
    EXPECT_EQ(readFile(mapsFolder() / "nl.pmtiles"), nlPack);
    EXPECT_EQ(filesInMaps(), std::vector<std::string>{"nl.pmtiles"});
    EXPECT_EQ(downloads(), Json::array());
  }
}

TEST_F(MapDownloadTest, ShowsTheRunningDownloadAndRefusesASecondOneOfTheSameId) {
  host.answer(StandInMapHost::Mode::Stalling);
  auto running = test.send("map_download", args());
  waitForAPartFile();
  // Below one mebibyte nothing is reported yet.
  EXPECT_EQ(downloads(), Json::parse(R"([{"id":"nl","done":0,"total":0}])"));
  EXPECT_EQ(errorOf(test.call("map_download", args())), "map: this download is already running");
  test.call("map_download_cancel", {{"id", "nl"}});
  EXPECT_EQ(downloads(), Json::array());
  EXPECT_EQ(errorOf(running.get()), "cancelled");
}

TEST_F(MapDownloadTest, ReportsProgressByTheMebibyteWithTheAnnouncedLengthOrNone) {
  const auto world = builtPack(kWorldPack);
  ASSERT_GT(world.size() / 10 * 9, 1u << 20);
  for (auto [mode, total] : {std::pair{StandInMapHost::Mode::Stalling, std::size_t{0}},
                             std::pair{StandInMapHost::Mode::StallingWithLength, world.size()}}) {
    host.answer(mode);
    auto running = test.send("map_download", args("world", url(kWorldPack), platform::sha256Hex(world)));
    Json progress;
    auto reported = [&] { return progress.size() == 1 && progress[0]["done"] != 0; };
    for (int i = 0; i < 500 && !reported(); ++i) {
      std::this_thread::sleep_for(10ms);
      progress = downloads();
    }
    ASSERT_EQ(progress.size(), 1u) << progress;
    EXPECT_GE(progress[0]["done"].get<std::uint64_t>(), 1u << 20);
    EXPECT_LT(progress[0]["done"].get<std::uint64_t>(), world.size());
    EXPECT_EQ(progress[0]["total"], total);
    test.call("map_download_cancel", {{"id", "world"}});
    EXPECT_EQ(errorOf(running.get()), "cancelled");
  }
}

TEST_F(MapDownloadTest, ACancelEndsAStalledDownloadAtOnceAndLeavesNoPartFile) {
  writeFile(mapsFolder() / "nl.pmtiles", "the old pack");
  host.answer(StandInMapHost::Mode::Stalling);
  auto running = test.send("map_download", args());
  waitForAPartFile();
  auto asked = std::chrono::steady_clock::now();
  test.call("map_download_cancel", {{"id", "nl"}});
  ASSERT_EQ(running.wait_for(5s), std::future_status::ready);
  EXPECT_LT(std::chrono::steady_clock::now() - asked, 3s);
  EXPECT_EQ(errorOf(running.get()), "cancelled");
  EXPECT_EQ(filesInMaps(), std::vector<std::string>{"nl.pmtiles"});
  EXPECT_EQ(readFile(mapsFolder() / "nl.pmtiles"), "the old pack");
}

TEST_F(MapDownloadTest, AStallEndsTheDownload) {
  setMapDownloadLimitsForTests(1000ms, 0ms);
  host.answer(StandInMapHost::Mode::Stalling);
  auto error = errorOf(test.call("map_download", args()));
  EXPECT_TRUE(error.starts_with("error reading a body from connection: ")) << error;
  EXPECT_EQ(filesInMaps(), std::vector<std::string>{});
}

TEST_F(MapDownloadTest, FailuresLeaveTheOldPackByteForByte) {
  struct Case {
    const char* name;
    StandInMapHost::Mode mode;
    int status;
    std::string sha256;
    std::string error;
  };
  const std::string damaged = "map: the download is damaged (checksum differs)";
  const Case cases[] = {
      {"changed byte", StandInMapHost::Mode::Damaged, 200, "", damaged},
      {"digest with a trailing blank", StandInMapHost::Mode::Whole, 200, nlDigest + " ", damaged},
      {"digest of another file", StandInMapHost::Mode::Whole, 200, std::string(64, 'a'), damaged},
      {"one byte more", StandInMapHost::Mode::Oversized, 200, "", "map: the download is damaged (larger than the catalogue says)"},
      {"404", StandInMapHost::Mode::Status, 404, "",
       "HTTP status client error (404 Not Found) for url (" + url() + ")"},
      {"500", StandInMapHost::Mode::Status, 500, "",
       "HTTP status server error (500 Internal Server Error) for url (" + url() + ")"},
      {"302 is not followed", StandInMapHost::Mode::Redirect, 302, "",
       "HTTP status redirect (302 Found) for url (" + url() + ")"},
  };
  writeFile(mapsFolder() / "nl.pmtiles", "the old pack");
  for (const auto& c : cases) {
    host.answer(c.mode, c.status);
    EXPECT_EQ(errorOf(test.call("map_download", args("nl", url(), c.sha256))), c.error) << c.name;
    EXPECT_EQ(filesInMaps(), std::vector<std::string>{"nl.pmtiles"}) << c.name;
    EXPECT_EQ(readFile(mapsFolder() / "nl.pmtiles"), "the old pack") << c.name;
    EXPECT_EQ(downloads(), Json::array()) << c.name;
  }
}

TEST_F(MapDownloadTest, RefusesBeforeAnythingIsSent) {
  const std::string base(map_download_base());
  struct Case {
    std::string id, address, error;
  };
  const Case cases[] = {
      {"NL", url(), "map: invalid id \"NL\""},
      {"nl", base.substr(0, base.size() - 1), "map: downloads only come from the Verdalin host"},
      {"nl", "https://MAPS" + base.substr(12) + kNlPack, "map: downloads only come from the Verdalin host"},
      {"nl", "http" + base.substr(5) + kNlPack, "map: downloads only come from the Verdalin host"},
      {"nl", url("other.pmtiles"), "map: the pack is not in the catalogue"},
      {"nl", url("../" + kNlPack), "map: the pack is not in the catalogue"},
  };
  for (const auto& c : cases) EXPECT_EQ(errorOf(test.call("map_download", args(c.id, c.address))), c.error) << c.address;
  EXPECT_EQ(host.requests(), 0);
  EXPECT_EQ(downloads(), Json::array());
  EXPECT_EQ(std::get<Json>(test.call("map_download_cancel", {{"id", "nl"}})), Json());
}

TEST_F(MapDownloadTest, AServiceThatCannotBeReachedFailsWithTheClientsText) {
  setMapDownloadRouteForTests("127.0.0.1:1", (test.home() / "authority.pem").string());
  auto error = errorOf(test.call("map_download", args()));
  EXPECT_TRUE(error.starts_with("error sending request for url (" + url() + "): ")) << error;
  EXPECT_EQ(filesInMaps(), std::vector<std::string>{});
  EXPECT_EQ(downloads(), Json::array());
}

TEST_F(MapDownloadTest, ADownloadStartedAgainAfterACancelKeepsItsOwnEntryAndPartFile) {
  host.answer(StandInMapHost::Mode::Stalling);
  auto first = test.send("map_download", args());
  waitForAPartFile();
  test.call("map_download_cancel", {{"id", "nl"}});
  host.answer(StandInMapHost::Mode::Whole);
  EXPECT_EQ(std::get<Json>(test.call("map_download", args())), Json());
  EXPECT_EQ(errorOf(first.get()), "cancelled");
  EXPECT_EQ(readFile(mapsFolder() / "nl.pmtiles"), nlPack);
  EXPECT_EQ(filesInMaps(), std::vector<std::string>{"nl.pmtiles"});
}

}  // namespace
}  // namespace verdalin::maps
