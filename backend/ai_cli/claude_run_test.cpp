/*
 * Checks first the functions that build the arguments and the input line and read the output,
 * which need no process, and then whole runs through run_cli_request. For those runs a small shell
 * program named claude is written into the scratch folder's bin. The recording kind leaves its
 * arguments, standard input and working folder under records, where the test reads them back after
 * the run. Expected errors are compared as full text, kind prefix included, so a change of wording
 * shows here.
 */
#include "claude_run.hpp"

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
using testing::writeProgram;
using testing::writeRecordingProgram;
using Arguments = std::vector<std::string>;

// Ends with the option that takes the prompt file, so each expected list must go on with a path.
// These are 14 entries, which puts the path at index 14.
const Arguments kFixedArguments = {"-p", "--input-format", "stream-json", "--output-format", "stream-json", "--verbose",
                                   "--tools", "", "--no-session-persistence", "--disable-slash-commands",
                                   "--setting-sources", "", "--strict-mcp-config", "--system-prompt-file"};
// Needs no file behind it: claude_arguments only puts the path in the list.
const fs::path kPromptFile = "/work/system-1.txt";

// The first list is taken by value, so the shared constant stays as it is.
Arguments plus(Arguments arguments, const Arguments& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

TEST(ClaudeArguments, NameThePromptFileAndOnlyTheModelAndSchemaGiven) {
  auto plain = runRequest("Be brief.", "hi");
  EXPECT_EQ(claude_arguments(plain, kPromptFile), plus(kFixedArguments, {kPromptFile}));

  auto full = plain;
  full.model = "sonnet";
  // Written with "type" first but expected with "required" first, because the keys of a Json
  // object are kept in byte order.
  full.schema = Json{{"type", "object"}, {"required", {"a"}}};
  EXPECT_EQ(claude_arguments(full, kPromptFile), plus(kFixedArguments, {kPromptFile, "--model", "sonnet", "--json-schema",
                                                                        R"({"required":["a"],"type":"object"})"}));
  // An empty model name counts as none: the option is left out, not refused.
  full.model = "";
  full.schema.reset();
  EXPECT_EQ(claude_arguments(full, kPromptFile), plus(kFixedArguments, {kPromptFile}));
}

TEST(ClaudeSystemPrompt, ABlankPromptBecomesThePlainDefault) {
  EXPECT_EQ(claude_system_prompt(runRequest("Be brief.", "hi")), "Be brief.");
  for (const char* blank : {"", " \n\t"})
    EXPECT_EQ(claude_system_prompt(runRequest(blank, "hi")), "You are a helpful assistant.");
}

TEST(ClaudeArguments, ModelNamesAreLimitedToSafeCharacters) {
  // The accepted edge cases: every kind of allowed punctuation, a digit in front, and the full
  // length of 80.
  for (std::string model : {std::string("claude-sonnet-4-5_v2.1[1m]"), std::string("9b"), std::string(80, 'm')}) {
    auto asked = runRequest("s", "t");
    asked.model = model;
    ASSERT_TRUE(claude_arguments(asked, kPromptFile)) << model;
    EXPECT_EQ(claude_arguments(asked, kPromptFile), plus(kFixedArguments, {kPromptFile, "--model", model}));
  }
  // 81 is one byte too long; "-rf", "--tools=Bash" and "[x]" fail on their first character; the
  // others hold a character outside the set, "é" being two non-ASCII bytes in UTF-8.
  for (std::string model : {std::string(81, 'm'), std::string("-rf"), std::string("--tools=Bash"), std::string("a b"),
                            std::string("a/b"), std::string("[x]"), std::string("é"), std::string("a\nb")}) {
    auto asked = runRequest("s", "t");
    asked.model = model;
    auto refused = claude_arguments(asked, kPromptFile);
    ASSERT_FALSE(refused) << model;
    EXPECT_EQ(refused.error(), "bad_request: invalid model name " + model);
  }
}

TEST(ClaudeInput, IsOneLineWithTheImagesBeforeTheText) {
  auto asked = runRequest("s", "Wie is \"dit\"?\nTwee regels.");
  asked.images = {{"image/png", "iVBORw0KGgo="}, {"image/jpeg", "/9j/4AAQ"}};
  std::string line = claude_input(asked);
  ASSERT_TRUE(line.ends_with('\n'));
  // The line break inside the text must have been escaped, or the program would see two broken
  // lines instead of one message.
  EXPECT_EQ(line.find('\n'), line.size() - 1);
  Json expected = {{"type", "user"},
                   {"message",
                    {{"role", "user"},
                     {"content",
                      {{{"type", "image"}, {"source", {{"type", "base64"}, {"media_type", "image/png"}, {"data", "iVBORw0KGgo="}}}},
                       {{"type", "image"}, {"source", {{"type", "base64"}, {"media_type", "image/jpeg"}, {"data", "/9j/4AAQ"}}}},
                       {{"type", "text"}, {"text", "Wie is \"dit\"?\nTwee regels."}}}}}}};
  // Compared as parsed values, so the order of keys does not matter while the order of the content
  // array still does.
  EXPECT_EQ(Json::parse(line), expected);
}

TEST(ClaudeOutput, TheFirstResultEventIsTheAnswer) {
  // The answer has to be found among a banner, another event, a broken line and a second result,
  // with spaces and a carriage return around it. The exit code of 1 does not undo it.
  auto answer = read_claude_output(printed(
      "Update available!\r\n"
      R"({"type":"system","subtype":"init","model":"x"})" "\n"
      "{not json\n"
      R"(  {"type":"result","is_error":false,"result":"Hallo","structured_output":{"a":1},"stop_reason":"end_turn",)"
      R"("modelUsage":{"claude-opus":{},"claude-haiku":{}},)"
      R"("usage":{"input_tokens":3,"cache_creation_input_tokens":4,"cache_read_input_tokens":5,"output_tokens":6}}  )" "\r\n"
      R"({"type":"result","result":"second"})" "\n",
      1));
  ASSERT_TRUE(answer) << answer.error();
  // "claude-haiku" comes before "claude-opus" in byte order though it was printed second, and 12
  // is the sum 3 + 4 + 5 of the input counts.
  EXPECT_EQ(cli_run_result_json(*answer).text,
            R"({"text":"Hallo","structured":{"a":1},"model":"claude-haiku","inputTokens":12,"outputTokens":6,"stopReason":"end_turn"})");
}

TEST(ClaudeOutput, MissingOrOddFieldsFallBackToTheirDefaults) {
  // Each field has a wrong type or value: a number where text belongs, a negative, a fraction and
  // a quoted count. None of them may fail the whole answer.
  auto answer = read_claude_output(printed(
      R"({"type":"result","result":7,"structured_output":null,"modelUsage":{},"stop_reason":1,)"
      R"("usage":{"input_tokens":-3,"cache_read_input_tokens":2.5,"output_tokens":"6"}})"));
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(cli_run_result_json(*answer).text,
            R"({"text":"","structured":null,"model":null,"inputTokens":0,"outputTokens":0,"stopReason":"unknown"})");
}

TEST(ClaudeOutput, AReportedErrorIsClassifiedWithItsStatus) {
  // Gives a marker text when there was an answer, so a missing error shows as a plain mismatch.
  auto failed = [](const std::string& fields) {
    auto answer = read_claude_output(printed(R"({"type":"result","is_error":true,)" + fields + "}"));
    return answer ? std::string("<answered>") : answer.error();
  };
  // No status here: the wording alone decides, whatever its case.
  EXPECT_EQ(failed(R"("result":"Invalid API key · PLEASE RUN /login")"), "cli_login: Invalid API key · PLEASE RUN /login");
  EXPECT_EQ(failed(R"("result":"denied","api_error_status":401)"), "cli_login: denied");
  EXPECT_EQ(failed(R"("result":"busy","api_error_status":529)"), "server: busy");
  EXPECT_EQ(failed(R"("result":"slow","api_error_status":429)"), "rate_limit: slow");
  EXPECT_EQ(failed(R"("result":"odd","api_error_status":400)"), "bad_request: odd");
  // The -1 is dropped as no status, and "odd" by itself falls to bad_request.
  EXPECT_EQ(failed(R"("result":"odd","api_error_status":-1)"), "bad_request: odd");
  // The wording about a limit outranks the status 500.
  EXPECT_EQ(failed(R"("result":"5-hour usage limit","api_error_status":500)"), "rate_limit: 5-hour usage limit");
}

TEST(ClaudeOutput, WithoutAResultTheProgramStopped) {
  // No line is a result event, so the error is built from the exit code and the error output.
  auto answer = read_claude_output(printed("Loading…\n", 1, "Error: no network\n"));
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "bad_response: the CLI stopped (exit 1): Error: no network");
}

class ClaudeRunTest : public testing::CliRunTest {};

TEST_F(ClaudeRunTest, TheFoundProgramGetsTheArgumentsAndTheInputLine) {
  writeRecordingProgram(scratch.path() / "bin" / "claude", records,
                        "banner\n" R"({"type":"result","result":"Antwoord","stop_reason":"end_turn"})" "\n");
  // The blank system prompt still goes through a file, holding the default, so the path is among
  // the arguments.
  auto asked = runRequest("", "Vraag");
  asked.model = "opus";
  auto answer = run_cli_request(temp, environment, "claude", std::nullopt, asked, 60s);
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(answer->text, "Antwoord");
  auto arguments = recordedArguments(records);
  // Three more than the fixed ones: the path, "--model" and "opus". It must stop here on a
  // mismatch, as the next check indexes into the list.
  ASSERT_EQ(arguments.size(), kFixedArguments.size() + 3);
  // The file name holds a new id each run, so the path is taken from the record itself and only
  // its place is checked.
  EXPECT_EQ(arguments, plus(kFixedArguments, {arguments[kFixedArguments.size()], "--model", "opus"}));
  EXPECT_EQ(contentOf(records / "stdin"), claude_input(asked));
  EXPECT_EQ(contentOf(records / "cwd"), fs::canonical(temp / "verdalin-ai-cli").string() + "\n");
}

// A long prompt with the help text in it never shows in the process list: it goes
// through a file only this user can read, gone once the run is over.
TEST_F(ClaudeRunTest, TheSystemPromptGoesThroughAPrivateFileNotAnArgument) {
  // The added command notes the file's mode during the run, since the file is gone afterwards.
  // With 15 arguments, $# makes the eval print ${15}, the last one, which is the prompt path.
  writeRecordingProgram(scratch.path() / "bin" / "claude", records,
                        R"({"type":"result","result":"ok","stop_reason":"end_turn"})" "\n", 0,
                        "stat -c %a \"$(eval echo \\${$#})\" > '" + records.string() + "/mode'");
  // Over 200,000 bytes, more than Linux accepts as a single argument (128 KiB with the usual page
  // size), so passing it that way would fail to start.
  std::string prompt = "HELP TEXT\n" + std::string(200'000, 'h') + "\nACTIONS";
  auto answer = run_cli_request(temp, environment, "claude", std::nullopt, runRequest(prompt, "Vraag"), 60s);
  ASSERT_TRUE(answer) << answer.error();
  auto arguments = recordedArguments(records);
  for (const auto& argument : arguments) EXPECT_EQ(argument.find("HELP TEXT"), std::string::npos);
  // Last in the list because this request has no model and no schema.
  fs::path file = arguments.back();
  EXPECT_EQ(file.parent_path(), fs::canonical(temp / "verdalin-ai-cli"));
  EXPECT_EQ(contentOf(records / "files" / file.filename()), prompt);
  EXPECT_EQ(contentOf(records / "mode"), "600\n");
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(ClaudeRunTest, ARefusedModelStartsNothing) {
  // The program is in place, so a missing record means it was not started, not that it was not
  // found.
  writeRecordingProgram(scratch.path() / "bin" / "claude", records, "");
  auto asked = runRequest("s", "t");
  asked.model = "--dangerously-skip-permissions";
  auto answer = run_cli_request(temp, environment, "claude", std::nullopt, asked, 60s);
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "bad_request: invalid model name --dangerously-skip-permissions");
  EXPECT_FALSE(fs::exists(records / "args"));
}

TEST_F(ClaudeRunTest, MissingHangingAndSilentProgramsGiveTheirErrors) {
  // Nothing has been written to bin yet, so the search finds no program.
  auto missing = run_cli_request(temp, environment, "claude", std::nullopt, runRequest("s", "t"), 60s);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "cli_missing: the program was not found");

  // Sleeps far past the limit of 1 s given below, so only the time limit can end the run.
  writeProgram(scratch.path() / "bin" / "claude", "exec sleep 300");
  auto hung = run_cli_request(temp, environment, "claude", std::nullopt, runRequest("s", "t"), 1s);
  ASSERT_FALSE(hung);
  EXPECT_EQ(hung.error(), "timeout: no answer within 1 s");

  // Prints nothing on standard output; its error text has to reach the message.
  writeProgram(scratch.path() / "bin" / "claude", "echo 'cannot reach the API' >&2; exit 1");
  auto silent = run_cli_request(temp, environment, "claude", std::nullopt, runRequest("s", "t"), 60s);
  ASSERT_FALSE(silent);
  EXPECT_EQ(silent.error(), "bad_response: the CLI stopped (exit 1): cannot reach the API");
}

}  // namespace
}  // namespace verdalin::ai_cli
