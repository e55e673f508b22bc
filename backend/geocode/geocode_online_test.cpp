#include "geocode_online.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <future>
#include <sstream>

#include "backend/net/user_agent.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scratch_folder.hpp"
#include "stand_in_geocoders.hpp"

namespace verdalin::geocode {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

/// The error of a result, or "<no error>", so a wrong success reads as a failed comparison.
template <class T>
std::string errorOf(const std::expected<T, std::string>& result) {
  return result ? "<no error>" : result.error();
}

const std::string kBadQuery = "bad_query: a place name of 1 to 200 characters is required";

std::string nominatim() { return std::string(*geocoderHost("nominatim")) + kNominatimPath; }
std::string pdok() { return std::string(*geocoderHost("pdok")) + kPdokPath; }

class GeocodeOnline : public ::testing::Test {
 protected:
  void SetUp() override {
    authority.writeAuthority(scratch / "authority.pem");
    setGeocoderRouteForTests(geocoders.address(), scratch / "authority.pem");
    platform::openLogFile(scratch.path() / "Verdalin.log");
  }
  void TearDown() override {
    setGeocoderRouteForTests("", "");
    setGeocodeTimeLimitForTests(0ms);
  }

  std::expected<net::CachedAnswer, std::string> ask(const std::string& query, const std::string& provider = "nominatim") {
    return geocode_online(cache, provider, query);
  }

  std::string logText() {
    std::ifstream log(scratch.path() / "Verdalin.log");
    std::stringstream lines;
    lines << log.rdbuf();
    return lines.str();
  }

  std::size_t cachedFiles() {
    std::error_code ignored;
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(cache->folder, ignored), {}));
  }

  testing::ScratchFolder scratch;
  net::TestAuthority authority{"DNS:" + std::string(*geocoderHost("nominatim")) + ",DNS:" +
                               std::string(*geocoderHost("pdok"))};
  StandInGeocoders geocoders{authority};
  std::optional<net::AnswerCache> cache = [this] {
    platform::KnownFolders folders;
    folders.appData = scratch.path() / "data";
    return geo_cache(folders);
  }();
};

struct RequestCase {
  std::string provider;
  std::string query;
  std::string target;
};

TEST_F(GeocodeOnline, EachProviderGetsItsFixedRequestWithTheTrimmedQueryFormEncoded) {
  const std::vector<RequestCase> cases = {
      {"nominatim", "  Utrecht  ", kNominatimPath + "?q=Utrecht&format=jsonv2&limit=5&addressdetails=0"},
      {"pdok", "'s-Hertogenbosch", kPdokPath + "?q=%27s-Hertogenbosch&rows=5&fl=id%2Cweergavenaam%2Ctype%2Ccentroide_ll"},
      {"nominatim", "Sint Jan*~ & Zoon=1", kNominatimPath +
                                               "?q=Sint+Jan*%7E+%26+Zoon%3D1&format=jsonv2&limit=5&addressdetails=0"},
      {"pdok", "Curaçao", kPdokPath + "?q=Cura%C3%A7ao&rows=5&fl=id%2Cweergavenaam%2Ctype%2Ccentroide_ll"},
  };
  for (const auto& c : cases) {
    auto answer = ask(c.query, c.provider);
    ASSERT_TRUE(answer) << c.query << ": " << answer.error();
    EXPECT_EQ(answer->status, 200);
    EXPECT_FALSE(answer->cached);
    auto seen = geocoders.seen().back();
    EXPECT_EQ(seen.target, c.target) << c.query;
    EXPECT_EQ(seen.userAgent, net::appUserAgent());
    EXPECT_EQ(*geocode_url(c.provider, c.query), "https://" + std::string(*geocoderHost(c.provider)) + c.target)
        << "the address sent is the cache key";
  }
  auto log = logText();
  EXPECT_NE(log.find("[verdalin_lib::geocode][INFO] geocode " + nominatim() + " status 200\n"), std::string::npos) << log;
  EXPECT_NE(log.find("[verdalin_lib::geocode][INFO] geocode " + pdok() + " status 200\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("Hertogenbosch"), std::string::npos) << "the searched names never reach the log";
}

TEST_F(GeocodeOnline, ARepeatIsAnsweredFromTheCacheAtOnceWithoutTheNetwork) {
  auto first = ask("Utrecht");
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ(first->body, R"({"path":"/search","n":1})");
  // The service is gone: only the cache can answer now.
  setGeocoderRouteForTests("127.0.0.1:1", scratch / "authority.pem");
  auto start = Clock::now();
  auto again = ask("  Utrecht  ");
  ASSERT_TRUE(again) << again.error();
  EXPECT_LT(Clock::now() - start, 500ms) << "a hit waits for no throttle slot";
  EXPECT_EQ(again->status, 200);
  EXPECT_EQ(again->body, R"({"path":"/search","n":1})");
  EXPECT_TRUE(again->cached);
  EXPECT_EQ(geocoders.seen().size(), 1u);
  EXPECT_FALSE(ask("Utrecht", "pdok")->cached) << "another provider is another address";
  EXPECT_NE(logText().find("[verdalin_lib::geocode][INFO] geocode " + nominatim() + " cached\n"), std::string::npos);

  ASSERT_EQ(cachedFiles(), 1u);
  struct stat status {};
  ASSERT_EQ(::stat(net::cache_file_path(*cache, *geocode_url("nominatim", "Utrecht")).c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u) << "searched names are for the user's eyes only";
}

TEST_F(GeocodeOnline, RefusalsAndErrorsArePassedOnAndAskedAgainNextTime) {
  for (const char* query : {"status-429", "status-404", "status-503"}) {
    for (int round = 0; round < 2; ++round) {
      auto answer = ask(query);
      ASSERT_TRUE(answer) << answer.error();
      EXPECT_EQ(answer->status, std::stoi(std::string(query).substr(7)));
      EXPECT_EQ(answer->body, R"({"refused":true})");
      EXPECT_FALSE(answer->cached);
    }
  }
  EXPECT_EQ(geocoders.seen().size(), 6u);
  EXPECT_EQ(cachedFiles(), 0u);
  EXPECT_NE(logText().find("geocode " + nominatim() + " status 429\n"), std::string::npos);
}

TEST_F(GeocodeOnline, ARedirectIsAnsweredWithItsOwnStatusAndNotFollowed) {
  auto answer = ask("redirect");
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(answer->status, 302);
  EXPECT_EQ(answer->body, "moved");
  EXPECT_EQ(geocoders.seen().size(), 1u);
  EXPECT_EQ(cachedFiles(), 0u);
}

TEST_F(GeocodeOnline, CallsTogetherReachTheServiceOneIntervalApart) {
  auto start = Clock::now();
  std::vector<std::future<std::expected<net::CachedAnswer, std::string>>> calls;
  for (const char* query : {"Assen", "Breda", "Delft"})
    calls.push_back(std::async(std::launch::async, [this, query] { return ask(query); }));
  for (auto& call : calls) ASSERT_TRUE(call.get());
  auto seen = geocoders.seen();
  ASSERT_EQ(seen.size(), 3u);
  std::vector<Clock::time_point> arrivals;
  for (const auto& request : seen) arrivals.push_back(request.at);
  std::sort(arrivals.begin(), arrivals.end());
  // The slots are spaced, the handshakes after them not: some way below the interval is
  // allowed for them on a busy machine, never a second call in the same slot.
  EXPECT_GE(arrivals[1] - arrivals[0], kGeocodeInterval - 300ms);
  EXPECT_GE(arrivals[2] - arrivals[1], kGeocodeInterval - 300ms);
  EXPECT_GE(arrivals[2] - arrivals[0], 2 * kGeocodeInterval - 300ms);
  // The first may wait for a slot an earlier test took.
  EXPECT_LT(arrivals[2] - start, 3 * kGeocodeInterval + 1000ms);
}

TEST_F(GeocodeOnline, AnAnswerOfOneMebibytePassesAndAnyLongerTextIsRefused) {
  auto atCap = ask("size-" + std::to_string(kGeocodeAnswerCap));
  ASSERT_TRUE(atCap) << atCap.error();
  EXPECT_EQ(atCap->body.size(), kGeocodeAnswerCap);
  // One bad byte becomes three: the decoded text, not the bytes, is measured.
  for (const auto& query :
       {"size-" + std::to_string(kGeocodeAnswerCap + 1), "badsize-" + std::to_string(kGeocodeAnswerCap)}) {
    auto answer = ask(query);
    ASSERT_FALSE(answer) << query;
    EXPECT_EQ(answer.error(), "network: answer is too large");
  }
  auto log = logText();
  EXPECT_NE(log.find("[verdalin_lib::geocode][WARN] geocode " + nominatim() + " failed (network)\n"), std::string::npos)
      << log;
  EXPECT_EQ(log.find("size-"), std::string::npos);
}

TEST_F(GeocodeOnline, InvalidUtf8ReachesThePageAsReplacementCharacters) {
  auto answer = ask("latin1");
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(answer->body, "caf\uFFFD");
  EXPECT_EQ(ask("latin1")->body, "caf\uFFFD") << "the cache keeps the text as the page got it";
}

TEST_F(GeocodeOnline, NoAnswerInTimeIsATimeoutAndAStallWhileReadingANetworkFailure) {
  setGeocodeTimeLimitForTests(400ms);
  auto start = Clock::now();
  auto silent = ask("stall");
  ASSERT_FALSE(silent);
  EXPECT_EQ(silent.error(), "timeout: no answer within 15 s");
  auto reading = ask("stall-body");
  ASSERT_FALSE(reading);
  EXPECT_TRUE(reading.error().starts_with("network: ")) << reading.error();
  EXPECT_LT(Clock::now() - start, 2 * kGeocodeInterval + 3s) << "the limit ends both";
  auto log = logText();
  EXPECT_NE(log.find("[verdalin_lib::geocode][WARN] geocode " + nominatim() + " failed (timeout)\n"), std::string::npos)
      << log;
  EXPECT_EQ(log.find("stall"), std::string::npos);
}

TEST_F(GeocodeOnline, AServerWithoutTheTrustedCertificateIsANetworkFailure) {
  net::TestAuthority stranger("DNS:" + std::string(*geocoderHost("nominatim")), "Another authority");
  stranger.writeAuthority(scratch / "stranger.pem");
  setGeocoderRouteForTests(geocoders.address(), scratch / "stranger.pem");
  auto answer = ask("Utrecht");
  ASSERT_FALSE(answer);
  EXPECT_TRUE(answer.error().starts_with("network: ")) << answer.error();
}

struct QueryCase {
  std::string query;
  bool accepted;
};

TEST_F(GeocodeOnline, TheQueryIsCheckedByCharactersAndBeforeTheProvider) {
  std::string accented;
  for (int i = 0; i < 200; ++i) accented += "é";
  const std::vector<QueryCase> cases = {
      {accented, true},
      {accented + "é", false},
      {"  " + accented + "\u3000", true},  // white space around does not count
      {"x", true},
      {"", false},
      {"   \t ", false},
      {"Den\tHaag", false},
      {"Den\nHaag", false},
      {"Den\u0085Haag", false},  // NEL
      {"Den\u007FHaag", false},
      {"Den\u00A0Haag", true},  // a no-break space inside is a character like any other
  };
  for (const auto& c : cases) {
    auto address = geocode_url("nominatim", c.query);
    ASSERT_EQ(address.has_value(), c.accepted) << c.query;
    if (!c.accepted) {
      EXPECT_EQ(address.error(), kBadQuery) << c.query;
    }
  }
  EXPECT_EQ(errorOf(geocode_url("Nominatim", "Utrecht")), "host_refused: provider Nominatim is not allowed");
  EXPECT_EQ(errorOf(geocode_url("google", "")), kBadQuery);

  EXPECT_EQ(errorOf(ask("Utrecht", "Nominatim")), "host_refused: provider Nominatim is not allowed");
  EXPECT_EQ(errorOf(ask("\t")), kBadQuery);
  EXPECT_TRUE(geocoders.seen().empty());
  EXPECT_EQ(logText().find("geocode"), std::string::npos) << "refused queries log nothing";
}

TEST_F(GeocodeOnline, WithoutAnAppDataFolderEveryRequestGoesOutAndNothingIsWritten) {
  cache.reset();
  EXPECT_EQ(geo_cache(platform::KnownFolders{}), std::nullopt);
  EXPECT_FALSE(ask("Utrecht")->cached);
  EXPECT_FALSE(ask("Utrecht")->cached);
  EXPECT_EQ(geocoders.seen().size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(scratch.path() / "data"));
}

TEST_F(GeocodeOnline, EntriesPastTheirAgeAreClearedFromTheCacheOnceAProcess) {
  auto oldAddress = *geocode_url("nominatim", "Oud");
  auto youngAddress = *geocode_url("nominatim", "Jong");
  auto now = net::unix_now();
  net::cache_write(*cache, oldAddress, "old", now);
  net::cache_write(*cache, youngAddress, "young", now);
  auto setWritten = [](const std::filesystem::path& file, std::uint64_t when) {
    struct timespec times[2] = {{static_cast<time_t>(when), 0}, {static_cast<time_t>(when), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  };
  setWritten(net::cache_file_path(*cache, oldAddress), now - kGeoCacheMaxAgeSeconds - 10);
  setWritten(net::cache_file_path(*cache, youngAddress), now - kGeoCacheMaxAgeSeconds + 3600);

  forgetGeoCachePruneForTests();
  EXPECT_TRUE(ask("Jong")->cached);
  EXPECT_FALSE(std::filesystem::exists(net::cache_file_path(*cache, oldAddress)));
  EXPECT_TRUE(std::filesystem::exists(net::cache_file_path(*cache, youngAddress)));
}

}  // namespace
}  // namespace verdalin::geocode
