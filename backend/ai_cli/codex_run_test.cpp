/*
 * Checks the Codex run at two levels. The arguments, the prompt and the reading of events are
 * called directly with plain values, while whole runs go through `run_cli_request` with a shell
 * script in place of the program. The recording script answers the login check at once and notes
 * other calls under `records`, so a missing `args` file there shows that the request was not sent.
 * After a run, tests also look into the shared work folder to see that the run's own folder is
 * gone, on success, on error and on timeout.
 */
#include "codex_run.hpp"

#include <gtest/gtest.h>

#include "cli_run_test_support.hpp"
#include "cli_test_support.hpp"

namespace verdalin::ai_cli {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::Json;
using testing::contentOf;
using testing::printed;
using testing::recordedArguments;
using testing::runRequest;
using testing::writeRecordingProgram;
using Arguments = std::vector<std::string>;

// Written out in full rather than built from the implementation's list, so a feature dropped there
// makes the tests fail. The dash belongs here because it must be the last argument.
const Arguments kSafetyArguments = {
    "-s", "read-only", "--skip-git-repo-check", "--ephemeral", "--ignore-user-config", "--ignore-rules", "-c",
    "web_search=disabled", "--disable", "shell_tool", "--disable", "unified_exec", "--disable", "apps", "--disable",
    "plugins", "--disable", "browser_use", "--disable", "computer_use", "--disable", "image_generation", "--disable",
    "multi_agent", "--disable", "view_image", "--disable", "hooks", "--disable", "skill_search", "--disable",
    "tool_suggest", "--disable", "in_app_browser", "-"};

Arguments expectedArguments(const Arguments& images) {
  Arguments arguments = {"exec", "--json"};
  for (const auto& name : images) arguments.insert(arguments.end(), {"-i", name});
  arguments.insert(arguments.end(), kSafetyArguments.begin(), kSafetyArguments.end());
  return arguments;
}

TEST(CodexArguments, NameTheImagesInOrderBeforeTheSafetyOptions) {
  EXPECT_EQ(codex_image_name(0, "image/png"), "img-0.png");
  EXPECT_EQ(codex_image_name(1, "image/bmp"), "img-1.jpg");
  EXPECT_EQ(codex_image_name(2, "image/webp"), "img-2.webp");
  EXPECT_EQ(codex_image_name(3, "image/gif"), "img-3.gif");
  EXPECT_EQ(codex_image_name(4, "IMAGE/PNG"), "img-4.jpg");
  // A type with path parts must leave no trace in the file name.
  EXPECT_EQ(codex_image_name(5, "image/png/../../x"), "img-5.jpg");
  EXPECT_EQ(codex_arguments({}), expectedArguments({}));
  EXPECT_EQ(codex_arguments({"img-0.png", "img-1.jpg"}), expectedArguments({"img-0.png", "img-1.jpg"}));
}

TEST(CodexInput, HoldsTheSystemTextOnlyWhenThereIsOneAndTheSchemaOnlyWhenAsked) {
  std::string stay = "Answer from the text below only. Do not use any tool, search or command.";
  // Two blanks count as no system text, so the prompt starts with the instruction itself.
  EXPECT_EQ(codex_input(runRequest("  ", "Vraag")), stay + "\n\nVraag");
  auto full = runRequest("Wees kort.", "Vraag");
  // The model is set to show that it does not turn up in the prompt.
  full.model = "gpt-5";
  full.schema = Json{{"type", "object"}};
  EXPECT_EQ(codex_input(full), "Wees kort.\n\n" + stay + "\n\nVraag\n\n"
                               "Reply with a single JSON object that matches the following JSON schema and nothing "
                               "else (no code fence, no explanation):\n{\"type\":\"object\"}");
}

TEST(CodexOutput, TheLastAgentMessageAnswersEvenAfterAFailure) {
  // The first line is not JSON and is passed over. "Antwoord" replaces "first", and the reasoning
  // item has a text but is no answer. The second usage replaces the first as a whole: 20 input
  // tokens, and 0 output tokens instead of the earlier 2, because "x" is not a number. The failure
  // at the end and exit code 1 do not take the answer away.
  auto answer = read_codex_output(printed(
      "warning: config\n"
      R"({"type":"item.completed","item":{"type":"agent_message","text":"first"}})" "\n"
      R"({"type":"item.completed","item":{"type":"reasoning","text":"thinking"}})" "\n"
      R"({"type":"item.completed","item":{"type":"agent_message","text":"Antwoord"}})" "\n"
      R"({"type":"turn.completed","usage":{"input_tokens":10,"output_tokens":2}})" "\n"
      R"({"type":"turn.completed","usage":{"input_tokens":20,"output_tokens":"x"}})" "\n"
      R"({"type":"turn.failed","error":{"message":"stream closed"}})" "\n",
      1));
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(cli_run_result_json(*answer).text,
            R"({"text":"Antwoord","structured":null,"model":"codex","inputTokens":20,"outputTokens":0,"stopReason":"end_turn"})");

  // An agent message without text takes the answer away again.
  auto gone = read_codex_output(printed(
      R"({"type":"item.completed","item":{"type":"agent_message","text":"first"}})" "\n"
      R"({"type":"item.completed","item":{"type":"agent_message"}})" "\n"));
  ASSERT_FALSE(gone);
  // No answer and no failure are left, so the text is made from the exit code and an empty
  // standard error, with nothing after the colon.
  EXPECT_EQ(gone.error(), "bad_response: the CLI stopped (exit 0): ");
}

TEST(CodexOutput, WithoutAnAnswerTheLastErrorIsClassified) {
  // Each case exits with 1 and has "tail" on standard error, which appears only in the last one,
  // where no event gave an error.
  auto failed = [](const std::string& events) {
    auto answer = read_codex_output(printed(events, 1, "tail"));
    return answer ? std::string("<answered>") : answer.error();
  };
  EXPECT_EQ(failed(R"({"type":"error","message":"You've hit your usage limit"})"),
            "rate_limit: You've hit your usage limit");
  // The later event decides: "first" is dropped, and the 401 text is classed as a login error.
  EXPECT_EQ(failed(R"({"type":"error","message":"first"})" "\n" R"({"type":"turn.failed","error":{"message":"401 Unauthorized"}})"),
            "cli_login: 401 Unauthorized");
  // The error object has no `message`, so the fixed text stands in.
  EXPECT_EQ(failed(R"({"type":"turn.failed","error":{"code":5}})"), "bad_request: the request failed");
  EXPECT_EQ(failed(""), "bad_response: the CLI stopped (exit 1): tail");
}

class CodexRunTest : public testing::CliRunTest {
 protected:
  // The tests give no path, so the script has to stand where the fixture's environment is
  // searched.
  fs::path program = scratch.path() / "bin" / "codex";

  // The prelude catches the login call and exits before anything is recorded. `loginAnswer` is
  // pasted between single quotes, so it must not hold one.
  void fakeCodex(const std::string& loginAnswer, int loginExit = 0) {
    writeRecordingProgram(program, records,
                          R"({"type":"thread.started"})" "\n"
                          R"({"type":"item.completed","item":{"type":"agent_message","text":"Klaar"}})" "\n",
                          0,
                          "if [ \"$1\" = login ]; then echo '" + loginAnswer + "'; exit " + std::to_string(loginExit) +
                              "; fi");
  }

  // The iterator throws when the work folder does not exist, so call this only after a run that
  // made it.
  std::vector<fs::path> runFoldersLeft() {
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(temp / "verdalin-ai-cli"))
      if (entry.path().filename().string().starts_with("codex-")) left.push_back(entry.path());
    return left;
  }
};

TEST_F(CodexRunTest, ImagesAreWrittenIntoAFolderOfTheRunThatIsGoneAfterwards) {
  fakeCodex("Logged in using ChatGPT");
  auto asked = runRequest("", "Lees dit");
  asked.model = "ignored-model";
  // The second type has no ending of its own, so its file is expected as `.jpg` below.
  asked.images = {{"image/png", "cG5nLWJ5dGVz"}, {"image/bmp", "Ym1w"}, {"image/webp", "d2VicA=="}};
  auto answer = run_cli_request(temp, environment, "codex", std::nullopt, asked, 60s);
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(answer->text, "Klaar");
  EXPECT_EQ(answer->model, "codex");

  EXPECT_EQ(recordedArguments(records), expectedArguments({"img-0.png", "img-1.jpg", "img-2.webp"}));
  EXPECT_EQ(contentOf(records / "stdin"), codex_input(asked));
  EXPECT_EQ(contentOf(records / "files" / "img-0.png"), "png-bytes");
  EXPECT_EQ(contentOf(records / "files" / "img-1.jpg"), "bmp");
  EXPECT_EQ(contentOf(records / "files" / "img-2.webp"), "webp");
  // It ran in "codex-" and a UUID inside the shared work folder, which is gone now.
  fs::path ranIn = contentOf(records / "cwd").substr(0, contentOf(records / "cwd").size() - 1);
  // The script's `pwd` may print the path with links resolved, so the expected folder is resolved
  // too.
  EXPECT_EQ(ranIn.parent_path(), fs::canonical(temp / "verdalin-ai-cli"));
  EXPECT_EQ(ranIn.filename().string().size(), 6u + 36u);
  EXPECT_TRUE(ranIn.filename().string().starts_with("codex-"));
  EXPECT_TRUE(runFoldersLeft().empty());
}

TEST_F(CodexRunTest, AnImageThatIsNotBase64StopsTheRunAndLeavesNoFolder) {
  fakeCodex("Logged in");
  auto asked = runRequest("s", "t");
  // The first image is valid and already written when the second one fails, so there is a file in
  // the folder to clean up.
  asked.images = {{"image/png", "cG5n"}, {"image/png", "not base64!"}};
  auto answer = run_cli_request(temp, environment, "codex", std::nullopt, asked, 60s);
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "bad_request: an image is not valid base64");
  EXPECT_FALSE(fs::exists(records / "args"));
  EXPECT_TRUE(runFoldersLeft().empty());
}

TEST_F(CodexRunTest, CodexThatIsNotLoggedInIsNotAsked) {
  fakeCodex("Not logged in", 1);
  auto answer = run_cli_request(temp, environment, "codex", std::nullopt, runRequest("s", "t"), 60s);
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "cli_login: Codex is not logged in");
  EXPECT_FALSE(fs::exists(records / "args"));

  // When the login cannot be told, the run goes on.
  fakeCodex("something else", 2);
  // Neither known phrase is printed and the exit code is 2, which gives Unknown; the script then
  // answers the request as usual.
  EXPECT_TRUE(run_cli_request(temp, environment, "codex", std::nullopt, runRequest("s", "t"), 60s));
}

TEST_F(CodexRunTest, AHangingRunIsKilledAndItsFolderRemoved) {
  // `exec` replaces the shell with `sleep`, so there is a single process to kill and no child
  // stays behind.
  testing::writeProgram(program, "[ \"$1\" = login ] && { echo 'Logged in'; exit 0; }; exec sleep 300");
  // The limit of 1 s is for the run itself; the script answers the login check before it at once.
  auto answer = run_cli_request(temp, environment, "codex", std::nullopt, runRequest("s", "t"), 1s);
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "timeout: no answer within 1 s");
  EXPECT_TRUE(runFoldersLeft().empty());
}

}  // namespace
}  // namespace verdalin::ai_cli
