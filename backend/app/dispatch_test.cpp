/*
 * Checks the way from a command name to its answer through a TestApp, and the command table
 * itself. The listed error cases compare whole texts, so a change in wording or in the order of
 * the checks shows up here. The other tests cover optional and surplus arguments, the end of the
 * log and the set of command names.
 */
#include "backend/app/dispatch.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "backend/app/command_table.hpp"
#include "backend/app/test_app.hpp"

namespace verdalin::app {
namespace {

using platform::Json;

struct ErrorCase {
  // Becomes part of the test's name, so it must be unique in the list and made of plain letters
  // and digits.
  const char* name;
  const char* command;
  Json args;
  const char* expected;
};

// Runs the one test body below once for each ErrorCase.
class CommandErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(CommandErrors, AnswerTheExactText) {
  TestApp test;
  const auto& c = GetParam();
  // Blanks count as well: the name `query ` keeps its own, which makes two before `not found`.
  EXPECT_EQ(errorOf(test.call(c.command, c.args)), c.expected);
}

// A missing key is reported in the order of the table's specs, so `query` without arguments names
// `tree` and not `sql`. The link preview case also sends a relative path and an ftp address, yet
// expects only the text about the link id. 4294967296 is 2 to the power of 32, one more than a u32
// can hold.
INSTANTIATE_TEST_SUITE_P(
    Calls, CommandErrors,
    ::testing::Values(
        ErrorCase{"otherCase", "Query", Json::object(), "Command Query not found"},
        ErrorCase{"trailingBlank", "query ", Json::object(), "Command query  not found"},
        ErrorCase{"openTreeWithoutPath", "open_tree", Json::object(),
                  "invalid args `path` for command `open_tree`: command open_tree missing required key path"},
        ErrorCase{"openTreeWithNumber", "open_tree", Json{{"path", 5}},
                  "invalid args `path` for command `open_tree`: invalid type: integer `5`, expected a string"},
        ErrorCase{"queryNamesTreeFirst", "query", Json::object(),
                  "invalid args `tree` for command `query`: command query missing required key tree"},
        ErrorCase{"keyInOtherCase", "media_exists", Json{{"treepath", "/x"}, {"fileName", "a.jpg"}},
                  "invalid args `treePath` for command `media_exists`: command media_exists missing required key "
                  "treePath"},
        ErrorCase{"linkPreviewChecksTheLinkIdFirst", "fetch_link_preview",
                  Json{{"treePath", "relative"}, {"linkId", ".."}, {"url", "ftp://example.org/"}}, "invalid link id"},
        ErrorCase{"tileCoordinateTooLarge", "map_online_tile", Json{{"z", 4294967296ull}, {"x", 0}, {"y", 0}},
                  "invalid args `z` for command `map_online_tile`: invalid value: integer `4294967296`, expected u32"},
        ErrorCase{"progressChannelMissing", "install_update", Json{{"channel", "stable"}},
                  "invalid args `onProgress` for command `install_update`: command install_update missing required "
                  "key onProgress"}),
    [](const auto& testCase) { return testCase.param.name; });

TEST(Dispatcher, OptionalArgumentsAbsentOrNullLetTheCommandRun) {
  TestApp test;
  // The body is reached, which shows the arguments passed.
  EXPECT_EQ(errorOf(test.call("hub_request", Json{{"hubId", "h"}, {"method", "GET"}, {"path", "/v1/trees"},
                                                  {"query", nullptr}, {"body", nullptr}})),
            "not_registered: this hub is not registered on this device");
}

TEST(Dispatcher, CommandsWithoutJsonArgumentsIgnoreWhatTheObjectHolds) {
  TestApp test;
  // std::get throws when the answer holds something other than Json, so these lines also show that
  // the command succeeded.
  EXPECT_EQ(std::get<Json>(test.call("map_downloads", Json{{"whatever", 1}})), Json::array());
  // Cancelling a download that is not running is answered with null, not with an error.
  EXPECT_EQ(std::get<Json>(test.call("map_download_cancel", Json{{"id", "not-running"}, {"extra", true}})), Json());
}

TEST(Dispatcher, RecentLogGivesTheLastLines) {
  TestApp test;
  auto log = test.app().folders().appLog / "Verdalin.log";
  std::filesystem::create_directories(log.parent_path());
  // Mixes both kinds of line end and leaves the last line without one: the answers below must have
  // no `\r` and must still count "four".
  std::ofstream(log, std::ios::trunc) << "one\r\ntwo\nthree\nfour";
  EXPECT_EQ(std::get<Json>(test.call("recent_log", Json{{"lines", 2}})), Json("three\nfour"));
  // Asking for more lines than there are gives the whole log.
  EXPECT_EQ(std::get<Json>(test.call("recent_log", Json{{"lines", 200}})), Json("one\ntwo\nthree\nfour"));
  EXPECT_EQ(std::get<Json>(test.call("recent_log", Json{{"lines", 0}})), Json(""));
  // With the file gone, the command must answer with empty text and not fail.
  std::filesystem::remove(log);
  EXPECT_EQ(std::get<Json>(test.call("recent_log", Json{{"lines", 5}})), Json(""));
}

TEST(CommandTable, HoldsEveryCommandOnceWithTheSevenInlineOnes) {
  std::set<std::string_view> names;
  std::set<std::string_view> inlineNames;
  for (const auto& entry : commandTable()) {
    names.insert(entry.name);
    if (entry.mode == CommandMode::Inline) inlineNames.insert(entry.name);
  }
  // Adding or removing a command changes this number.
  EXPECT_EQ(names.size(), 76u);
  // Compares the whole set, so a command that is moved into or out of inline mode has to be
  // changed here too.
  EXPECT_EQ(inlineNames, (std::set<std::string_view>{"previous_installer", "open_previous_installer", "recent_log",
                                                     "take_crash", "map_downloads", "map_download_cancel",
                                                     "hub_media_present"}));
  EXPECT_EQ(findCommand("query")->name, "query");
  EXPECT_EQ(findCommand("query_rows")->name, "query_rows");
  // Begins with a known name and must still find nothing.
  EXPECT_EQ(findCommand("queryx"), nullptr);
}

}  // namespace
}  // namespace verdalin::app
