#include <gtest/gtest.h>

#include "archive_get.hpp"
#include "backend/app/test_app.hpp"
#include "stand_in_archive.hpp"

namespace verdalin::archive {
namespace {

using app::errorOf;
using platform::Json;

/// `archive_get` as the page calls it, through the real dispatcher.
class ArchiveGetCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    auto authorityFile = (test.home() / "authority.pem").string();
    authority.writeAuthority(authorityFile);
    setArchiveRouteForTests(archive.address(), authorityFile);
  }
  void TearDown() override { setArchiveRouteForTests("", ""); }

  app::TestApp test;  // first: it points the home and temporary folders into a throwaway one
  net::TestAuthority authority{"DNS:" + std::string(archiveApiHost())};
  StandInArchive archive{authority};
};

TEST_F(ArchiveGetCommand, AnswersStatusBodyAndCachedAndKeepsTheAnswerInTheAppDataFolder) {
  auto first = test.call("archive_get",
                         {{"request", {{"path", kSearch}, {"query", Json::array({Json::array({"name", "Jan"})})}}}});
  auto* text = std::get_if<platform::JsonText>(&first);
  ASSERT_NE(text, nullptr) << errorOf(first);
  EXPECT_EQ(text->text, R"({"status":200,"body":"{\"answer\":1}","cached":false})");
  // The array form of the request reaches the same address, so the same entry.
  auto again =
      test.call("archive_get", {{"request", Json::array({kSearch, Json::array({Json::array({"name", "Jan"})})})}});
  text = std::get_if<platform::JsonText>(&again);
  ASSERT_NE(text, nullptr) << errorOf(again);
  EXPECT_EQ(text->text, R"({"status":200,"body":"{\"answer\":1}","cached":true})");
  auto folder = test.app().folders().appData / "archive-cache";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
  EXPECT_EQ(archive.seen().size(), 1u);
}

struct RefusalCase {
  const char* name;
  Json args;
  std::string expected;
};

TEST_F(ArchiveGetCommand, MalformedRequestsAndOtherPathsAreRefusedBeforeAnythingIsSent) {
  const std::string kArgs = "invalid args `request` for command `archive_get`: ";
  const std::vector<RefusalCase> cases = {
      {"no request", Json::object(), kArgs + "command archive_get missing required key request"},
      {"no query", {{"request", {{"path", kSearch}}}}, kArgs + "missing field `query`"},
      {"no path", {{"request", {{"query", Json::array()}}}}, kArgs + "missing field `path`"},
      {"array too short",
       {{"request", Json::array({kSearch})}},
       kArgs + "invalid length 1, expected struct ArchiveRequest with 2 elements"},
      {"a pair of three", {{"request", {{"path", kSearch}, {"query", {{"a", "b", "c"}}}}}}, ""},
      {"a number as value", {{"request", {{"path", kSearch}, {"query", {Json::array({"a", 1})}}}}}, ""},
      {"query as a map", {{"request", {{"path", kSearch}, {"query", {{"name", "x"}}}}}}, ""},
      {"request as text", {{"request", "/1.1/records/search.json"}}, ""},
      {"another path",
       {{"request", {{"path", "/1.1/records/search.json/"}, {"query", Json::array()}}}},
       "host_refused: path /1.1/records/search.json/ is not allowed"},
  };
  for (const auto& c : cases) {
    auto error = errorOf(test.call("archive_get", c.args));
    if (c.expected.empty())
      EXPECT_TRUE(error.starts_with(kArgs)) << c.name << ": " << error;
    else
      EXPECT_EQ(error, c.expected) << c.name;
  }
  EXPECT_TRUE(archive.seen().empty());
}

}  // namespace
}  // namespace verdalin::archive
