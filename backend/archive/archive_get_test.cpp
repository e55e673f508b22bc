#include "archive_get.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "backend/net/user_agent.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scratch_folder.hpp"
#include "stand_in_archive.hpp"

namespace verdalin::archive {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

platform::KnownFolders foldersWithAppData(const std::filesystem::path& appData) {
  platform::KnownFolders folders;
  folders.appData = appData;
  return folders;
}

class ArchiveGet : public ::testing::Test {
 protected:
  void SetUp() override {
    authority.writeAuthority(scratch / "authority.pem");
    setArchiveRouteForTests(archive.address(), scratch / "authority.pem");
  }
  void TearDown() override {
    setArchiveRouteForTests("", "");
    setArchiveTimeLimitForTests(0ms);
  }

  std::expected<net::CachedAnswer, std::string> get(const QueryPairs& query, const std::string& path = kSearch) {
    return archive_get(cache, ArchiveRequest{path, query});
  }

  std::string logText() {
    std::ifstream log(scratch.path() / "Verdalin.log");
    std::stringstream lines;
    lines << log.rdbuf();
    return lines.str();
  }

  testing::ScratchFolder scratch;
  net::TestAuthority authority{"DNS:" + std::string(archiveApiHost())};
  StandInArchive archive{authority};
  std::optional<net::AnswerCache> cache = archive_cache(foldersWithAppData(scratch.path() / "data"));
};

TEST_F(ArchiveGet, AGoodAnswerIsStoredAndTheSameAddressIsThenAnsweredFromTheCache) {
  ASSERT_EQ(cache->folder, scratch.path() / "data" / "archive-cache");
  auto first = get({{"name", "Jan de Vries"}, {"lang", "nl"}});
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ(first->status, 200);
  EXPECT_EQ(first->body, R"({"answer":1})");
  EXPECT_FALSE(first->cached);
  auto again = get({{"name", "Jan de Vries"}, {"lang", "nl"}});
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ(again->status, 200);
  EXPECT_EQ(again->body, R"({"answer":1})");
  EXPECT_TRUE(again->cached);
  auto seen = archive.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "GET");
  EXPECT_EQ(seen[0].target, kSearch + "?name=Jan+de+Vries&lang=nl");
  EXPECT_EQ(seen[0].userAgent, net::appUserAgent());
  EXPECT_TRUE(std::regex_match(seen[0].userAgent,
                               std::regex(R"(Verdalin/\d+\.\d+\.\d+ \(genealogy desktop app; https://[^ ()]+\))")))
      << seen[0].userAgent;

  auto reordered = get({{"lang", "nl"}, {"name", "Jan de Vries"}});
  ASSERT_TRUE(reordered);
  EXPECT_FALSE(reordered->cached) << "the pairs in another order are another address";
  EXPECT_EQ(archive.seen().size(), 2u);
}

TEST_F(ArchiveGet, OtherStatusesReachThePageButAreNeverStored) {
  for (const char* status : {"404", "429", "500"}) {
    for (int round = 0; round < 2; ++round) {
      auto answer = get({{"status", status}});
      ASSERT_TRUE(answer) << answer.error();
      EXPECT_EQ(answer->status, std::stoi(status));
      EXPECT_FALSE(answer->cached);
    }
  }
  EXPECT_EQ(archive.seen().size(), 6u);
  EXPECT_FALSE(std::filesystem::exists(cache->folder));
}

TEST_F(ArchiveGet, ARedirectIsAnsweredAsItIsAndNotFollowed) {
  auto answer = get({{"case", "redirect"}});
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(answer->status, 302);
  EXPECT_EQ(answer->body, "moved");
  EXPECT_EQ(archive.seen().size(), 1u);
}

TEST_F(ArchiveGet, WithoutACacheFolderEveryRequestGoesOutAndNothingIsWritten) {
  cache.reset();
  EXPECT_EQ(archive_cache(platform::KnownFolders{}), std::nullopt);
  EXPECT_FALSE(get({{"name", "x"}})->cached);
  EXPECT_FALSE(get({{"name", "x"}})->cached);
  EXPECT_EQ(archive.seen().size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(scratch.path() / "data"));
}

TEST_F(ArchiveGet, InvalidUtf8ReachesThePageAsReplacementCharacters) {
  auto answer = get({{"case", "latin1"}});
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(answer->body, "caf\uFFFD ok");
  EXPECT_EQ(get({{"case", "latin1"}})->body, "caf\uFFFD ok") << "the cache keeps the text as the page got it";
}

TEST_F(ArchiveGet, AnAnswerOfTheCapPassesAndOneByteMoreIsRefusedAndLogged) {
  platform::openLogFile(scratch.path() / "Verdalin.log");
  auto atCap = get({{"case", "size"}, {"bytes", std::to_string(kArchiveAnswerCap)}});
  ASSERT_TRUE(atCap) << atCap.error();
  EXPECT_EQ(atCap->body.size(), kArchiveAnswerCap);
  const std::vector<QueryPairs> tooLarge = {
      {{"case", "size"}, {"bytes", std::to_string(kArchiveAnswerCap + 1)}},
      // One bad byte becomes three: the text, not the bytes, is measured.
      {{"case", "size"}, {"bytes", std::to_string(kArchiveAnswerCap)}, {"bad", "1"}},
      {{"case", "endless"}, {"name", "Secret Name"}},
  };
  for (const auto& query : tooLarge) {
    auto answer = get(query);
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), "network: answer is too large");
  }
  auto log = logText();
  EXPECT_NE(log.find("[verdalin_lib::archive][WARN] archive fetch " + std::string(archiveApiHost()) + kSearch +
                     " failed: network: answer is too large\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("Secret"), std::string::npos) << "the searched names never reach the log";
}

TEST_F(ArchiveGet, ASlowServerIsATimeoutAndIsLogged) {
  platform::openLogFile(scratch.path() / "Verdalin.log");
  setArchiveTimeLimitForTests(400ms);
  auto answer = get({{"case", "slow"}, {"name", "Secret Name"}}, kShow);
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "timeout: no answer within 20 s");
  auto log = logText();
  EXPECT_NE(log.find("[verdalin_lib::archive][WARN] archive fetch " + std::string(archiveApiHost()) + kShow +
                     " failed: timeout: no answer within 20 s\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("Secret"), std::string::npos);
}

TEST_F(ArchiveGet, AServerWithoutTheTrustedCertificateIsANetworkFailure) {
  net::TestAuthority stranger("DNS:" + std::string(archiveApiHost()), "Another authority");
  stranger.writeAuthority(scratch / "stranger.pem");
  setArchiveRouteForTests(archive.address(), scratch / "stranger.pem");
  auto answer = get({{"name", "x"}});
  ASSERT_FALSE(answer);
  EXPECT_TRUE(answer.error().starts_with("network: ")) << answer.error();
  EXPECT_EQ(answer.error().find("name=x"), std::string::npos) << answer.error();
}

TEST_F(ArchiveGet, ARefusedPathSendsNothingAndLogsNothing) {
  platform::openLogFile(scratch.path() / "Verdalin.log");
  auto answer = get({{"name", "x"}}, "/1.1/records/search.json/");
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "host_refused: path /1.1/records/search.json/ is not allowed");
  EXPECT_TRUE(archive.seen().empty());
  EXPECT_EQ(logText().find("archive"), std::string::npos);
}

TEST_F(ArchiveGet, ADamagedCacheEntryIsAMissAndIsReplaced) {
  auto address = archive_url(kSearch, {{"name", "x"}});
  auto entry = net::cache_file_path(*cache, *address);
  std::filesystem::create_directories(cache->folder);
  std::ofstream(entry) << R"({"fetched_at":1,"bo)";
  EXPECT_FALSE(get({{"name", "x"}})->cached);
  EXPECT_TRUE(get({{"name", "x"}})->cached);
  EXPECT_EQ(archive.seen().size(), 1u);
}

TEST_F(ArchiveGet, RequestsAreSpacedByTheThrottleButCacheHitsPassIt) {
  auto start = Clock::now();
  ASSERT_TRUE(get({{"name", "a"}}));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(get({{"name", "a"}})->cached);
  auto hitsDone = Clock::now();
  ASSERT_TRUE(get({{"name", "b"}}));
  ASSERT_TRUE(get({{"name", "c"}}));
  auto done = Clock::now();
  // The first request may wait for one before it in this process; the hits never wait.
  EXPECT_LT(hitsDone - start, 1000ms);
  EXPECT_GE(done - start, 2 * kArchiveInterval);
  EXPECT_LT(done - start, 2 * kArchiveInterval + 1500ms) << "hits took no slots";
}

}  // namespace
}  // namespace verdalin::archive
