/*
 * Runs the `ai_cli_run` command through a test app, from the page's JSON arguments to the answer.
 * A recording program stands in for the real one and leaves notes in a folder, which show what it
 * was started with, or that it never ran.
 */
#include "cli_run.hpp"

#include <gtest/gtest.h>

#include "cli_test_support.hpp"

namespace verdalin::ai_cli {
namespace {

namespace fs = std::filesystem;
using platform::Json;
using testing::TestApp;
using testing::writeRecordingProgram;

TEST(AiCliRunCommand, RunsTheChosenProgramAndAnswersItsResult) {
  TestApp test;
  fs::path records = test.home() / "records";
  // The folder name has a blank in it, so the path must reach the system as one piece.
  auto program = writeRecordingProgram(test.home() / "my tools" / "claude", records,
                                       R"({"type":"result","result":"Ja","usage":{"output_tokens":1}})" "\n");
  // The page may send null for the schema and the model; both must act as if left out.
  Json request = {{"system", "s"}, {"text", "Vraag"}, {"images", Json::array()}, {"schema", nullptr}, {"model", nullptr}};
  auto answer = test.call("ai_cli_run", Json{{"kind", "claude"}, {"path", program.string()}, {"request", request}});
  ASSERT_TRUE(std::holds_alternative<platform::JsonText>(answer)) << app::errorOf(answer);
  // The program reported only output tokens, so the input count stays 0, and the absent stop
  // reason becomes "unknown".
  EXPECT_EQ(std::get<platform::JsonText>(answer).text,
            R"({"text":"Ja","structured":null,"model":null,"inputTokens":0,"outputTokens":1,"stopReason":"unknown"})");
  EXPECT_FALSE(testing::contentOf(records / "args").contains("--model"));
}

TEST(AiCliRunCommand, RefusesWhatThePageMayNotChooseBeforeAnythingRuns) {
  TestApp test;
  fs::path records = test.home() / "records";
  // This file exists and could run, so only its name or the kind can be the reason for refusing
  // it.
  auto shell = writeRecordingProgram(test.home() / "tools" / "sh", records, "");
  Json request = {{"system", "s"}, {"text", "t"}};
  struct Case {
    Json args;
    std::string error;
  };
  std::string invalid = "invalid args `request` for command `ai_cli_run`: ";
  // The first five cases fail while the request is read and carry the prefix above. The last three
  // have a valid request and fail in the lookup: by the kind, the file's name and the missing
  // file.
  for (const auto& c : {
           Case{Json{{"kind", "claude"}}, invalid + "command ai_cli_run missing required key request"},
           Case{Json{{"kind", "claude"}, {"request", {{"text", "t"}}}}, invalid + "missing field `system`"},
           Case{Json{{"kind", "claude"}, {"request", {{"system", "s"}, {"text", 3}}}},
                invalid + "invalid type: integer `3`, expected a string"},
           Case{Json{{"kind", "claude"}, {"request", {{"system", "s"}, {"text", "t"}, {"images", {{{"data", "eA=="}}}}}}},
                invalid + "missing field `mediaType`"},
           Case{Json{{"kind", "claude"}, {"request", {{"system", "s"}, {"text", "t"}, {"model", 5}}}},
                invalid + "invalid type: integer `5`, expected a string"},
           Case{Json{{"kind", "sh"}, {"path", shell.string()}, {"request", request}}, "bad_request: unknown CLI sh"},
           Case{Json{{"kind", "codex"}, {"path", shell.string()}, {"request", request}},
                "bad_request: the file must be called codex"},
           Case{Json{{"kind", "codex"}, {"path", (test.home() / "nowhere" / "codex").string()}, {"request", request}},
                "cli_missing: the program was not found"},
       })
    EXPECT_EQ(app::errorOf(test.call("ai_cli_run", c.args)), c.error) << c.args.dump();
  // A started program would have written its arguments here.
  EXPECT_FALSE(fs::exists(records / "args"));
}

}  // namespace
}  // namespace verdalin::ai_cli
