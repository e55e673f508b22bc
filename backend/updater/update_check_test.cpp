#include "update_check.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "backend/app/test_app.hpp"
#include "platform/core/scratch_folder.hpp"
#include "release_fetch.hpp"
#include "release_version.hpp"
#include "stand_in_update_server.hpp"

namespace verdalin::updater {
namespace {

using namespace std::chrono_literals;
using platform::Json;

TEST(ManifestUrl, OnlyTheExactBetaChoosesTheBetaManifest) {
  struct Case {
    const char* base;
    const char* channel;
    const char* expected;
  };
  for (const auto& c : std::vector<Case>{
           {"https://u.test", "beta", "https://u.test/latest-beta.json"},
           {"https://u.test", "stable", "https://u.test/latest.json"},
           {"https://u.test", "Beta", "https://u.test/latest.json"},
           {"https://u.test", "", "https://u.test/latest.json"},
           {"https://u.test", "nightly", "https://u.test/latest.json"},
           {"https://u.test//", "beta", "https://u.test/latest-beta.json"},
       })
    EXPECT_EQ(manifest_url(c.base, c.channel), c.expected) << c.base << " " << c.channel;
}

TEST(ReleaseVersion, OrdersByPrecedenceWithTheBuildDecidingLast) {
  // Each version is older than the next.
  std::vector<std::string> ascending{"0.9.0",       "0.19.0-alpha", "0.19.0-alpha.1", "0.19.0-alpha.beta",
                                     "0.19.0-beta", "0.19.0-beta.2", "0.19.0-beta.11", "0.19.0-rc.1",
                                     "0.19.0",      "0.19.0+2",      "0.19.1",         "0.20.0",
                                     "1.0.0"};
  for (std::size_t i = 0; i + 1 < ascending.size(); ++i) {
    auto older = parse_release_version(ascending[i]), newer = parse_release_version(ascending[i + 1]);
    ASSERT_TRUE(older && newer) << ascending[i];
    EXPECT_EQ(compare_release_versions(*older, *newer), std::strong_ordering::less) << ascending[i];
    EXPECT_EQ(compare_release_versions(*newer, *older), std::strong_ordering::greater) << ascending[i];
  }
  for (const char* bad : {"", "latest", "1.2", "1.2.3.4", "01.2.3", "1.2.3-", "1.2.3-01", "1.2.3+", "1.2.3-a..b", "v1.2.3"})
    EXPECT_FALSE(parse_release_version(bad)) << bad;
  EXPECT_EQ(canonical_version(*parse_announced_version("vv1.2.3-rc.1+b.7")), "1.2.3-rc.1+b.7");
}

TEST(EvaluateManifest, AnswersOnlyANewerRelease) {
  struct Case {
    std::string body;
    Json expected;
  };
  auto info = [](const char* version, const char* notes, Json date) {
    return Json{{"version", version}, {"notes", notes}, {"date", date}};
  };
  for (const auto& c : std::vector<Case>{
           {R"({"version":"v0.20.0","notes":"n","pub_date":"2026-12-01"})", info("0.20.0", "n", "2026-12-01")},
           {R"({"version":"vv0.20.0"})", info("0.20.0", "", nullptr)},
           {R"({"version":"0.20.0","notes":null,"pub_date":null})", info("0.20.0", "", nullptr)},
           {R"({"version":"0.19.0"})", nullptr},
           {R"({"version":"0.18.5"})", nullptr},
           {R"({"version":"0.19.0-beta.1"})", nullptr},
           {R"({"version":"0.19.0+2"})", info("0.19.0+2", "", nullptr)},
           {R"({"version":"0.20.0","platforms":{"linux-x86_64":{"url":"x"}},"extra":[1]})", info("0.20.0", "", nullptr)},
       }) {
    auto answer = evaluate_manifest(c.body, "0.19.0");
    ASSERT_TRUE(answer) << c.body << ": " << answer.error();
    EXPECT_EQ(updateInfoJson(*answer), c.expected) << c.body;
  }
  EXPECT_EQ(updateInfoJson(*evaluate_manifest(R"({"version":"0.20.0"})", "0.19.0")).dump(),
            R"({"date":null,"notes":"","version":"0.20.0"})");
  for (const char* bad : {"", "not json", "[]", R"({"notes":"n"})", R"({"version":20})", R"({"version":"latest"})",
                          R"({"version":"0.20.0","notes":5})"})
    EXPECT_FALSE(evaluate_manifest(bad, "0.19.0")) << bad;
  EXPECT_FALSE(evaluate_manifest(R"({"version":"0.20.0"})", "not a version"));
}

class UpdateCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    authority.writeAuthority(scratch / "authority.pem");
    setUpdateRouteForTests(kUpdateHost, server.address(), scratch / "authority.pem");
  }
  void TearDown() override {
    setUpdateRouteForTests("", "", "");
    manifestTimeLimit.shortenForTests(0ms);
  }

  testing::ScratchFolder scratch;
  net::TestAuthority authority{"DNS:" + kUpdateHost};
  StandInUpdateServer server{authority};
};

TEST_F(UpdateCheck, ReadsTheChannelsManifestAndIgnoresTheBaseArgument) {
  server.serve("/latest.json", {R"({"version":"0.20.0","notes":"stable"})"});
  server.serve("/latest-beta.json", {R"({"version":"0.21.0-beta.1","notes":"beta"})"});
  EXPECT_EQ(check_update("stable", std::nullopt).value_or(nullptr)["version"], "0.20.0");
  EXPECT_EQ(check_update("beta", "https://elsewhere.test").value_or(nullptr)["version"], "0.21.0-beta.1");
  EXPECT_EQ(server.requests(), (std::vector<std::string>{"/latest.json", "/latest-beta.json"}));
}

TEST_F(UpdateCheck, TheCommandTakesTheBaseAbsentOrNull) {
  server.serve("/latest.json", {R"({"version":"0.20.0","pub_date":"2026-12-01"})"});
  // The test application points TMPDIR into its home, which goes with it; the later tests need it back.
  std::string tmpdir = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
  {
    app::TestApp test;
    for (const auto& args : {Json{{"channel", "stable"}, {"base", nullptr}}, Json{{"channel", "stable"}}})
    EXPECT_EQ(std::get<Json>(test.call("check_update", args)),
                (Json{{"version", "0.20.0"}, {"notes", ""}, {"date", "2026-12-01"}}));
  }
  if (tmpdir.empty())
    ::unsetenv("TMPDIR");
  else
    ::setenv("TMPDIR", tmpdir.c_str(), 1);
}

TEST_F(UpdateCheck, FailuresCarryTheirCause) {
  struct Case {
    Served served;
    std::string expected;
  };
  for (auto& c : std::vector<Case>{
           {{"", 204}, "[json.exception.parse_error.101] parse error at line 1, column 1: syntax error while parsing value "
                       "- unexpected end of input; expected '[', '{', or a literal"},
           {{"oops", 500}, "update server answered 500 Internal Server Error"},
           {{"gone", 404}, "update server answered 404 Not Found"},
           {{std::string(kManifestCap + 1, ' ')}, "the answer is larger than announced"},
           {{R"({"version":"0.20.0"})", 200, 4, true, 6}, "no answer within 300 ms"},
       }) {
    manifestTimeLimit.shortenForTests(300ms);
    server.serve("/latest.json", c.served);
    auto answer = check_update("stable", std::nullopt);
    ASSERT_FALSE(answer) << c.expected;
    EXPECT_EQ(answer.error(), c.expected);
  }
  setUpdateRouteForTests("", "", "");
  manifestTimeLimit.shortenForTests(2000ms);
  setUpdateRouteForTests(kUpdateHost, "127.0.0.1:1", scratch / "authority.pem");
  EXPECT_FALSE(check_update("stable", std::nullopt));
}

}  // namespace
}  // namespace verdalin::updater
