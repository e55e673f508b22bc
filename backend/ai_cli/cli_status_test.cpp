/*
 * Puts shell scripts in the place of the command-line programs and checks the status that comes
 * back. The fixture's script logs its arguments to a file in the scratch folder and answers the
 * version run and the login run with prepared text and exit codes, so a test can check the result
 * and also which runs took place. The last two tests go through the application's command instead,
 * which adds the argument checks and the error texts the page gets.
 */
#include "cli_status.hpp"

#include <gtest/gtest.h>

#include "cli_test_support.hpp"
#include "platform/core/scratch_folder.hpp"

namespace verdalin::ai_cli {
namespace {

namespace fs = std::filesystem;
using testing::contentOf;
using testing::TestApp;
using testing::writeProgram;

/// What a fake program answers to "--version" and to its login check.
struct Answers {
  std::string version = "2.1.7 (Claude Code)";
  int versionExit = 0;
  std::string loginOut;
  std::string loginErr;
  int loginExit = 0;

  // Leaves the version fields at their defaults; `withVersion` can be chained after it when a test
  // sets those too.
  static Answers login(std::string out, int exit = 0, std::string err = "") {
    Answers answers;
    answers.loginOut = std::move(out);
    answers.loginErr = std::move(err);
    answers.loginExit = exit;
    return answers;
  }
  // Callable on a temporary only (`&&`): it moves itself out, so `login(...).withVersion(...)`
  // yields the finished value without a copy.
  Answers withVersion(std::string text, int exit = 0) && {
    version = std::move(text);
    versionExit = exit;
    return std::move(*this);
  }
};

class CliStatusTest : public ::testing::Test {
 protected:
  // Must stay the first member: the ones below build their paths from it, and members are
  // initialised in the order they are declared.
  verdalin::testing::ScratchFolder scratch;
  fs::path temp = scratch.path() / "temp";
  fs::path calls = scratch.path() / "calls.log";
  // The last value is the folder `fake` writes to, so a lookup by name finds the test's script
  // there.
  CliSearchEnvironment environment{(scratch.path() / "home").string(), std::nullopt, std::nullopt,
                                   (scratch.path() / "bin").string()};

  // The script logs its arguments before it answers and exits with 9 when it does not know the
  // first one. The answers are pasted between single quotes, so they must not hold a single quote
  // themselves.
  fs::path fake(const std::string& name, const Answers& answers) {
    return writeProgram(scratch.path() / "bin" / name,
                        "echo \"$*\" >> '" + calls.string() + "'\n"
                        "case \"$1\" in\n"
                        "  --version) printf '%s\\n' '" + answers.version + "'; exit " +
                            std::to_string(answers.versionExit) + ";;\n"
                        "  auth|login) printf '%s' '" + answers.loginOut + "'; printf '%s' '" + answers.loginErr +
                            "' >&2; exit " + std::to_string(answers.loginExit) + ";;\n"
                        "esac\nexit 9");
  }

  // An unexpected error fails the test but does not stop it; the caller then goes on with an empty
  // status. The error text is only read when the expectation fails, as `error()` needs a result
  // without a value.
  CliStatus status(std::string_view kind, const std::optional<std::string>& path = std::nullopt) {
    auto answer = cli_status(temp, environment, kind, path);
    EXPECT_TRUE(answer) << answer.error();
    return answer.value_or(CliStatus{});
  }
};

TEST_F(CliStatusTest, AMissingProgramIsNotFoundWithoutAnError) {
  EXPECT_EQ(cli_status_json(status("claude")).text,
            R"({"found":false,"path":null,"version":null,"loggedIn":null,"detail":null})");
}

TEST_F(CliStatusTest, ClaudeGivesItsTrimmedVersionAndTheLoginItsJsonStates) {
  // Neither the extra key `x` nor the blanks around the version may get into the status.
  auto program = fake("claude", Answers::login(R"({"loggedIn": true, "x": 1})").withVersion("  2.1.7 (Claude Code)  "));
  auto found = status("claude");
  // The `j` delimiter is needed because the version text ends in `)"`, which would close a plain
  // raw string too early.
  EXPECT_EQ(cli_status_json(found).text, R"({"found":true,"path":")" + program.string() +
                                             R"j(","version":"2.1.7 (Claude Code)","loggedIn":true,"detail":null})j");
  // Shows the order and the number of runs: the version first, then the login check, each once.
  EXPECT_EQ(contentOf(calls), "--version\nauth status\n");
  // The checks run in the private work folder.
  EXPECT_TRUE(fs::is_directory(temp / "verdalin-ai-cli"));
}

TEST_F(CliStatusTest, ClaudesLoginIsReadFromItsOutputWhateverItsExitCode) {
  // The first case exits with 1 and still gives false. Output that is not an object with a boolean
  // `loggedIn` leaves the login open, so the string "yes" does not count as true.
  struct Case {
    std::string output;
    int exit;
    std::optional<bool> loggedIn;
  };
  for (const auto& c : {Case{R"({"loggedIn":false})", 1, false}, Case{R"({"loggedIn":true})", 0, true},
                        Case{"Not logged in. Run claude login.", 0, std::nullopt},
                        Case{R"({"loggedIn":"yes"})", 0, std::nullopt}, Case{R"({"other":true})", 0, std::nullopt},
                        Case{"[true]", 0, std::nullopt}}) {
    fake("claude", Answers::login(c.output, c.exit));
    EXPECT_EQ(status("claude").loggedIn, c.loggedIn) << c.output;
  }
}

TEST_F(CliStatusTest, CodexLoginFollowsWhatItsLoginStatusSays) {
  // The words may come on either output stream. "Not logged in" counts with exit 0 as well as 1,
  // but "Logged in using ChatGPT" gives true with exit 0 and no answer with exit 1.
  struct Case {
    std::string out;
    std::string err;
    int exit;
    std::optional<bool> loggedIn;
  };
  for (const auto& c : {Case{"Not Logged In", "", 1, false}, Case{"NOT LOGGED IN", "", 0, false},
                        Case{"", "Error: not logged in", 1, false}, Case{"Logged in using ChatGPT", "", 0, true},
                        Case{"", "Logged in using an API key", 0, true},
                        Case{"Logged in using ChatGPT", "", 1, std::nullopt}, Case{"whatever", "", 0, std::nullopt}}) {
    auto program = fake("codex", Answers::login(c.out, c.exit, c.err).withVersion("codex-cli 0.40.0"));
    auto found = status("codex");
    EXPECT_EQ(found.version, "codex-cli 0.40.0");
    EXPECT_EQ(found.loggedIn, c.loggedIn) << c.out << c.err << c.exit;
    // An empty optional maps to Unknown, so the status and the direct login check are held to the
    // same table.
    LoginState expected = !c.loggedIn ? LoginState::Unknown
                          : *c.loggedIn ? LoginState::LoggedIn
                                        : LoginState::NotLoggedIn;
    EXPECT_EQ(codex_login_state(temp, program), expected);
  }
}

TEST_F(CliStatusTest, AVersionRunThatFailsSaysTheProgramDoesNotStartAndChecksNoLogin) {
  // This login answer would count as logged in if it were asked for, so the null below shows that
  // the failed version run ended the check.
  auto program = fake("codex", Answers::login("Logged in").withVersion("1.0", 1));
  EXPECT_EQ(cli_status_json(status("codex")).text,
            R"({"found":true,"path":")" + program.string() +
                R"(","version":null,"loggedIn":null,"detail":"the program does not start"})");
  EXPECT_EQ(contentOf(calls), "--version\n");

  // Mode 0644 has no execute bit: the file exists and counts as found, but cannot be started.
  auto plain = writeProgram(scratch.path() / "elsewhere" / "claude", "echo 1.0", 0644);
  auto notStarting = status("claude", plain.string());
  EXPECT_TRUE(notStarting.found);
  EXPECT_EQ(notStarting.detail, "the program does not start");
}

TEST_F(CliStatusTest, ALoginCheckThatCannotRunGivesNoLogin) {
  // The program is gone between the version run and the login run.
  auto program = writeProgram(scratch.path() / "bin" / "codex", "echo 1.0; rm \"$0\"");
  auto found = status("codex");
  EXPECT_EQ(found.version, "1.0");
  EXPECT_EQ(found.loggedIn, std::nullopt);
  EXPECT_EQ(codex_login_state(temp, program), LoginState::Unknown);
}

TEST_F(CliStatusTest, AGivenPathIsCheckedInsteadOfTheSearch) {
  // Stands in the search folder, so the test fails if the search wins over the given path.
  fake("claude", Answers().withVersion("on path"));
  // The ending `.sh` does not get in the way of the file name check for `claude`.
  auto chosen = writeProgram(scratch.path() / "chosen dir" / "claude.sh", "echo chosen");
  // The blanks around the path are trimmed, while the one inside the folder name has to stay.
  auto found = status("claude", " " + chosen.string() + " ");
  EXPECT_EQ(found.path, chosen.string());
  EXPECT_EQ(found.version, "chosen");
}

using platform::Json;


TEST(AiCliStatusCommand, AnswersTheStatusOfTheChosenProgram) {
  TestApp test;
  // Calls other than `--version` print "not logged in" and exit with 0, which is enough for false.
  auto program = writeProgram(test.home() / "tools" / "codex", "case \"$1\" in --version) echo 0.9;; *) echo 'not logged in';; esac");
  auto answer = test.call("ai_cli_status", Json{{"kind", "codex"}, {"path", program.string()}});
  ASSERT_TRUE(std::holds_alternative<platform::JsonText>(answer)) << app::errorOf(answer);
  EXPECT_EQ(std::get<platform::JsonText>(answer).text,
            R"({"found":true,"path":")" + program.string() + R"(","version":"0.9","loggedIn":false,"detail":null})");
  // The work folder is made in the program's temporary folder.
  EXPECT_TRUE(fs::is_directory(test.home() / "tmp" / "verdalin-ai-cli"));
}

TEST(AiCliStatusCommand, RefusesWhatThePageMayNotChoose) {
  TestApp test;
  // Would leave the file `ran` in the home folder if it were started; the end of the test looks
  // for it.
  auto shell = writeProgram(test.home() / "tools" / "sh", "touch \"$HOME/ran\"");
  struct Case {
    Json args;
    const char* error;
  };
  // The kind is compared with its case, so `Claude` is unknown. An existing file does not make
  // `sh` a valid kind, and passing that file off as `claude` fails on its name.
  for (const auto& c : {
           Case{Json::object(), "invalid args `kind` for command `ai_cli_status`: command ai_cli_status missing required key kind"},
           Case{Json{{"kind", "Claude"}}, "bad_request: unknown CLI Claude"},
           Case{Json{{"kind", "sh"}, {"path", shell.string()}}, "bad_request: unknown CLI sh"},
           Case{Json{{"kind", "claude"}, {"path", shell.string()}}, "bad_request: the file must be called claude"},
           Case{Json{{"kind", "claude"}, {"path", "../tools/claude"}}, "bad_request: the path must be absolute"},
           Case{Json{{"kind", "claude"}, {"path", 7}},
                "invalid args `path` for command `ai_cli_status`: invalid type: integer `7`, expected a string"},
       })
    EXPECT_EQ(app::errorOf(test.call("ai_cli_status", c.args)), c.error) << c.args.dump();
  EXPECT_FALSE(fs::exists(test.home() / "ran"));
}

}  // namespace
}  // namespace verdalin::ai_cli
