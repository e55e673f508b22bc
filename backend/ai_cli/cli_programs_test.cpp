/*
 * Checks the search list, the search itself and the rules for a given path against real files in a
 * scratch folder. The fixture points the home folder and PATH into that folder, and each test then
 * writes programs or alters the environment before it looks one up. Successful lookups go through
 * one helper, and refused ones are rows of a table compared with their exact error text.
 */
#include "cli_programs.hpp"

#include <gtest/gtest.h>

#include "cli_test_support.hpp"
#include "platform/core/scratch_folder.hpp"

namespace verdalin::ai_cli {
namespace {

namespace fs = std::filesystem;
using testing::writeProgram;

class CliProgramsTest : public ::testing::Test {
 protected:
  // Declared first because the paths below are built from it; members are initialised in the order
  // of their declaration.
  verdalin::testing::ScratchFolder scratch;
  fs::path home = scratch.path() / "home";
  fs::path onPath = scratch.path() / "path-bin";
  CliSearchEnvironment environment{home.string(), std::nullopt, std::nullopt, onPath.string()};

  // A refusal fails the test here, and a program that is not there comes back as an empty path, so
  // a test can compare both outcomes with one value.
  fs::path found(std::string_view kind, const std::optional<std::string>& given = std::nullopt) {
    auto program = find_cli_program(environment, kind, given);
    EXPECT_TRUE(program) << program.error();
    return program && *program ? **program : fs::path();
  }
};

TEST_F(CliProgramsTest, TheSearchListRunsFromTheHomeFolderToThePath) {
  // The versions are created out of order, and the expected list has them sorted as text: v18,
  // v20, v9.
  fs::create_directories(home / ".nvm/versions/node/v20.1.0");
  fs::create_directories(home / ".nvm/versions/node/v9.11.2");
  fs::create_directories(home / ".nvm/versions/node/v18.0.0");
  environment.npmPrefix = "/srv/npm";
  // The two colons in a row hold an empty entry, and "relative/bin" does not start at the root;
  // neither may appear in the result.
  environment.path = "/p/one::relative/bin:/p/two";
  std::vector<fs::path> expected;
  for (const char* folder : {".local/bin", ".claude/local", ".npm-global/bin", ".volta/bin", ".bun/bin", "n/bin",
                             ".local/share/claude/bin", ".codex/packages/standalone/current/bin",
                             ".nvm/versions/node/v18.0.0/bin", ".nvm/versions/node/v20.1.0/bin",
                             ".nvm/versions/node/v9.11.2/bin"})
    expected.push_back(home / folder);
  // The npm prefix comes after the system folders and before the entries of PATH.
  for (const char* folder : {"/opt/homebrew/bin", "/usr/local/bin", "/usr/bin", "/srv/npm/bin",
                             "/srv/npm/lib/node_modules/@anthropic-ai/claude-code/bin", "/p/one", "/p/two"})
    expected.emplace_back(folder);
  // Empty and relative entries of PATH would mean the back end's own working folder: they are left out.
  EXPECT_EQ(cli_search_folders(environment), expected);
}

TEST_F(CliProgramsTest, TheHomeFolderFallsBackToTheUserProfile) {
  // The first folder is enough to tell which home was used, since the home folders lead the list.
  // With no home at all, the list starts at the system folders.
  environment = {std::nullopt, "/profile", std::nullopt, std::nullopt};
  EXPECT_EQ(cli_search_folders(environment).front(), fs::path("/profile/.local/bin"));
  environment = {std::nullopt, std::nullopt, std::nullopt, std::nullopt};
  EXPECT_EQ(cli_search_folders(environment).front(), fs::path("/opt/homebrew/bin"));
}

TEST_F(CliProgramsTest, TheFirstExecutableOfTheKindsNameInTheListIsFound) {
  // The program on PATH is found while it is alone; once a second one stands in the home folder,
  // that one wins because its folder comes earlier.
  writeProgram(onPath / "claude", "");
  EXPECT_EQ(found("claude"), onPath / "claude");
  auto atHome = writeProgram(home / ".local/bin/claude", "");
  EXPECT_EQ(found("claude"), atHome);
  EXPECT_EQ(found("codex"), fs::path());

  // Of two Node versions, the folder whose path sorts first wins: v18 before v9.
  writeProgram(home / ".nvm/versions/node/v9.0.0/bin/codex", "");
  auto v18 = writeProgram(home / ".nvm/versions/node/v18.2.0/bin/codex", "");
  EXPECT_EQ(found("codex"), v18);
}

TEST_F(CliProgramsTest, FoldersAndFilesThatCannotRunAreSkippedInTheSearch) {
  // Both obstacles stand in the first two folders of the list, before the runnable file: a folder
  // called codex, then a file whose mode 0644 has no execute bit. The search must pass over each
  // and go on.
  fs::create_directories(home / ".local/bin/codex");
  writeProgram(home / ".claude/local/codex", "", 0644);
  auto runnable = writeProgram(onPath / "codex", "");
  EXPECT_EQ(found("codex"), runnable);
}

TEST_F(CliProgramsTest, AGivenPathIsTrimmedAndUsedInsteadOfTheSearch) {
  writeProgram(onPath / "claude", "");
  // The blank inside the folder name must survive, as only the ends of the path are trimmed.
  auto chosen = writeProgram(scratch.path() / "My Programs" / "claude", "");
  EXPECT_EQ(found("claude", "  " + chosen.string() + "\t\n"), chosen);
  // A blank path counts as none.
  EXPECT_EQ(found("claude", " \t "), onPath / "claude");
  EXPECT_EQ(found("claude", ""), onPath / "claude");
  // A path that is not there is not found, even with the program on PATH.
  EXPECT_EQ(found("claude", (scratch.path() / "gone" / "claude").string()), fs::path());
  // A folder with the right name passes the name rule, yet counts as not found rather than as an
  // error.
  fs::create_directories(scratch.path() / "folder" / "claude");
  EXPECT_EQ(found("claude", (scratch.path() / "folder" / "claude").string()), fs::path());
}

TEST_F(CliProgramsTest, AGivenPathPassesTheNameRuleInAnyCaseAndWithAnyExtension) {
  for (const char* name : {"CLAUDE.EXE", "claude.cmd", "claude", "Claude.sh"}) {
    auto chosen = writeProgram(scratch.path() / "named" / name, "");
    EXPECT_EQ(found("claude", chosen.string()), chosen) << name;
  }
  // The name rule looks at the given path and not at what a link leads to, so a link called codex
  // may point at a file called claude. The answer is the link itself, unresolved.
  auto linked = scratch.path() / "named" / "codex";
  fs::create_symlink(scratch.path() / "named" / "claude", linked);
  EXPECT_EQ(found("codex", linked.string()), linked);
}

// One refused lookup. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores. The path is a std::string so that it can carry a NUL byte.
struct Refusal {
  const char* name;
  std::string kind;
  std::optional<std::string> path;
  const char* error;
};

// GoogleTest finds this by argument lookup and prints the short name instead of the raw bytes of
// the struct.
void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class RefusedLookups : public CliProgramsTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedLookups, AnswerTheExactText) {
  const auto& refusal = GetParam();
  // A program that the search would find is in place, so a refusal cannot be mistaken for a
  // missing program, and a fallback to the search would show up as a success.
  writeProgram(onPath / "claude", "");
  writeProgram(scratch.path() / "claude-code", "");
  auto program = find_cli_program(environment, refusal.kind, refusal.path);
  ASSERT_FALSE(program);
  EXPECT_EQ(program.error(), refusal.error);
}

// Some rows pin the order of the checks: "gemini" is refused although its path is absolute, and
// "../../claude" passes the name rule before it fails as relative. The NUL row gives its length, 7
// + 1 + 7 = 15, because a plain literal would end at "/bin/sh".
INSTANTIATE_TEST_SUITE_P(
    Page, RefusedLookups,
    ::testing::Values(
        Refusal{"capitalKind", "Claude", std::nullopt, "bad_request: unknown CLI Claude"},
        Refusal{"kindWithBlank", "claude ", std::nullopt, "bad_request: unknown CLI claude "},
        Refusal{"kindClimbingOut", "../claude", std::nullopt, "bad_request: unknown CLI ../claude"},
        Refusal{"kindWithCommand", "claude;rm -rf ~", std::nullopt, "bad_request: unknown CLI claude;rm -rf ~"},
        Refusal{"kindAsPath", "/bin/sh", std::nullopt, "bad_request: unknown CLI /bin/sh"},
        Refusal{"kindCheckedBeforePath", "gemini", "/usr/bin/claude", "bad_request: unknown CLI gemini"},
        Refusal{"otherProgram", "claude", "/bin/sh", "bad_request: the file must be called claude"},
        Refusal{"longerName", "claude", "/opt/claude-code", "bad_request: the file must be called claude"},
        Refusal{"otherKindsName", "codex", "/usr/bin/claude", "bad_request: the file must be called codex"},
        Refusal{"commandInName", "claude", "/usr/bin/claude;rm -rf ~", "bad_request: the file must be called claude"},
        Refusal{"nameOnlyInFolder", "claude", "/tmp/claude/sh", "bad_request: the file must be called claude"},
        Refusal{"dotFile", "claude", "/tmp/.claude", "bad_request: the file must be called claude"},
        Refusal{"nulBeforeName", "claude", std::string("/bin/sh\0/claude", 15),
                "bad_request: the file must be called claude"},
        Refusal{"climbingRelative", "claude", "../../claude", "bad_request: the path must be absolute"},
        Refusal{"bareName", "claude", "claude", "bad_request: the path must be absolute"}),
    [](const auto& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace verdalin::ai_cli
