/*
 * Runs small real programs through run_cli_child and checks what reaches the child, what comes
 * back and which processes are left. The fixture's scratch folder holds the programs and serves as
 * their working folder, so a file a program writes by relative name, such as helper.pid, is read
 * back there by the test. Tests about leftover processes have the program note a pid, then look
 * that pid up in /proc during or after the run's end. The last two tests go through
 * run_cli_in_work_folder, which works in a folder of its own below a given temp folder.
 */
#include "cli_child.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

#include "cli_test_support.hpp"
#include "cli_text.hpp"
#include "platform/core/scratch_folder.hpp"
#include "work_folder.hpp"

namespace verdalin::ai_cli {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::contentOf;
using testing::writeProgram;
using Clock = std::chrono::steady_clock;

class CliChildTest : public ::testing::Test {
 protected:
  verdalin::testing::ScratchFolder scratch;

  // The same name gives the same path, so a test with two programs under way at once must name
  // them apart.
  fs::path program(const std::string& body, const std::string& name = "tool") {
    return writeProgram(scratch.path() / "bin" / name, body);
  }

  // The 60 s default is a bound for programs that end by themselves; tests of the limit itself
  // pass 1 s or 3 s.
  std::expected<CliChildOutput, std::string> run(const fs::path& file, const std::vector<std::string>& arguments = {},
                                                 std::optional<std::string_view> input = std::nullopt,
                                                 std::chrono::seconds limit = 60s) {
    return run_cli_child(file, arguments, scratch.path(), input, limit);
  }
};

/// True once the process is gone or only a zombie waiting for its parent.
bool ended(pid_t pid) {
  std::string stat = contentOf("/proc/" + std::to_string(pid) + "/stat");
  if (stat.empty()) return true;
  // The command name stands in parentheses and may itself hold blanks or ")", so the last ")" is
  // the one that counts: in "42 (a) b) Z 1" the state letter follows two places after it.
  auto close = stat.rfind(')');
  return close != std::string::npos && stat.compare(close + 2, 1, "Z") == 0;
}

// Looks every 50 ms and once more after the limit, so an end during the last sleep still counts.
bool endsWithin(pid_t pid, std::chrono::seconds limit) {
  for (auto until = Clock::now() + limit; Clock::now() < until; std::this_thread::sleep_for(50ms))
    if (ended(pid)) return true;
  return ended(pid);
}

TEST_F(CliChildTest, ArgumentsArriveOneByOneAsTheyStandWithoutAShell) {
  auto file = program(R"(for a in "$@"; do printf '[%s]\n' "$a"; done)");
  // A shell would drop the empty text, split at the blank, run what follows ; or stands in $(...),
  // and expand the *; here each must print as one bracketed line.
  std::vector<std::string> arguments = {"-p", "", "two words", ";rm -rf /", "$(touch hacked)", "*", "'\"", "é"};
  auto output = run(file, arguments);
  ASSERT_TRUE(output) << output.error();
  EXPECT_EQ(output->standardOutput, "[-p]\n[]\n[two words]\n[;rm -rf /]\n[$(touch hacked)]\n[*]\n['\"]\n[é]\n");
  EXPECT_FALSE(fs::exists(scratch.path() / "hacked"));
  EXPECT_EQ(output->exitCode, 0);
}

TEST_F(CliChildTest, KeepsTheStreamsApartWithTheExitCodeAndWorkingFolder) {
  auto file = program("pwd; echo oops >&2; exit 3");
  auto output = run(file);
  ASSERT_TRUE(output) << output.error();
  // The child's pwd reports the folder with symbolic links followed, so the expected path is
  // resolved too.
  EXPECT_EQ(output->standardOutput, fs::canonical(scratch.path()).string() + "\n");
  EXPECT_EQ(output->standardError, "oops\n");
  EXPECT_EQ(output->exitCode, 3);
}

TEST_F(CliChildTest, AChildEndedBySignalHasNoExitCode) {
  // $$ is the shell's own pid, so the direct child dies by signal; WIFEXITED is then false and the
  // exit code stays empty.
  auto output = run(program("kill -9 $$"));
  ASSERT_TRUE(output) << output.error();
  EXPECT_EQ(output->exitCode, std::nullopt);
}

TEST_F(CliChildTest, InputIsFedWhileOutputIsReadSoLargeAmountsDoNotDeadlock) {
  // Far beyond a pipe's buffer both ways: written and read at the same time, or neither side moves.
  std::string input;
  // 3 MiB is well below the 32 MiB output cap, and the numbered lines make a lost or swapped piece
  // show up in the comparison.
  for (int i = 0; input.size() < (3u << 20); ++i) input += "line " + std::to_string(i) + "\n";
  // cat ends when its input pipe is closed, so "done" also proves that the write end goes once the
  // whole input is written.
  auto output = run(program("cat; echo done >&2"), {}, input);
  ASSERT_TRUE(output) << output.error();
  EXPECT_EQ(output->standardOutput, input);
  EXPECT_EQ(output->standardError, "done\n");
}

TEST_F(CliChildTest, WithoutInputTheChildReadsAnEmptyStandardInput) {
  // cat must meet the end of input at once and succeed; "$?" prints its exit code.
  auto output = run(program("cat; echo \"end $?\""));
  ASSERT_TRUE(output) << output.error();
  EXPECT_EQ(output->standardOutput, "end 0\n");
}

TEST_F(CliChildTest, AChildThatNeverReadsItsInputEndsTheRunNormally) {
  // Our writes then meet a closed pipe: that must neither kill this process nor fail the run.
  auto output = run(program("echo ignored"), {}, std::string(4u << 20, 'x'));
  ASSERT_TRUE(output) << output.error();
  EXPECT_EQ(output->standardOutput, "ignored\n");
  EXPECT_EQ(output->exitCode, 0);
}

TEST_F(CliChildTest, ProviderKeysAreWithheldFromTheChild) {
  // The variables are set in the test process itself and stay set after this test.
  for (const char* name : {"ANTHROPIC_API_KEY", "ANTHROPIC_AUTH_TOKEN", "OPENAI_API_KEY", "CODEX_API_KEY"})
    ::setenv(name, "sk-secret", 1);
  ::setenv("VERDALIN_KEPT", "kept", 1);
  auto output = run(program("env"));
  ASSERT_TRUE(output) << output.error();
  EXPECT_EQ(output->standardOutput.find("sk-secret"), std::string::npos) << output->standardOutput;
  // A kept variable must still arrive, or an empty environment would pass the check above.
  EXPECT_NE(output->standardOutput.find("VERDALIN_KEPT=kept\n"), std::string::npos);
}

TEST_F(CliChildTest, TheChildHoldsNoOtherFileOfOursNorAnotherChildsPipes) {
  // A descriptor opened without close-on-exec, as a library might, and another run under way.
  fs::path secret = scratch.path() / "secret.sqlite";
  std::ofstream(secret) << "x";
  int leaked = ::open(secret.c_str(), O_RDONLY);
  ASSERT_GE(leaked, 0);
  // The input gives the other run a third pipe, and its own name keeps its file from being
  // overwritten below. Should an assertion return early, the future's destructor still waits for
  // this thread, which uses the fixture.
  auto other = std::async(std::launch::async, [&] { return run(program("sleep 2", "other"), {}, std::string("in")); });
  // $$ stays the shell's pid, so the descriptors listed are the shell's and not those of readlink.
  auto output = run(program("for f in /proc/$$/fd/*; do readlink \"$f\"; done"));
  ASSERT_TRUE(output) << output.error();
  ::close(leaked);
  EXPECT_EQ(output->standardOutput.find("secret.sqlite"), std::string::npos) << output->standardOutput;
  std::size_t pipes = 0;
  for (std::size_t at = output->standardOutput.find("pipe:"); at != std::string::npos;
       at = output->standardOutput.find("pipe:", at + 1))
    ++pipes;
  // Two pipes are standard output and standard error; standard input is /dev/null, as this run has
  // no input.
  EXPECT_EQ(pipes, 2u) << output->standardOutput;
  auto otherOutput = other.get();
  EXPECT_TRUE(otherOutput) << otherOutput.error();
}

TEST_F(CliChildTest, AHangingChildAndWhatItStartedAreKilledAtTheLimit) {
  // The helper stays in the child's process group, while exec turns the child itself into the
  // hanging sleep.
  auto file = program("sleep 300 & echo $! > helper.pid; exec sleep 300");
  auto started = Clock::now();
  auto output = run(file, {}, std::nullopt, 3s);
  ASSERT_FALSE(output);
  EXPECT_EQ(output.error(), "timeout: no answer within 3 s");
  EXPECT_LT(Clock::now() - started, 30s);
  std::string noted = contentOf(scratch.path() / "helper.pid");
  ASSERT_FALSE(noted.empty());
  pid_t helper = std::stoi(noted);
  EXPECT_TRUE(endsWithin(helper, 10s));
}

TEST_F(CliChildTest, AProcessLeftBehindHoldingTheOutputDoesNotHoldUpTheAnswer) {
  // The helper inherits both output pipes, so they do not end with the child; the run stops
  // reading 2 s after the child's end and then kills what is left.
  auto file = program("sleep 300 & echo $! > helper.pid; echo answer");
  auto started = Clock::now();
  auto output = run(file);
  ASSERT_TRUE(output) << output.error();
  EXPECT_EQ(output->standardOutput, "answer\n");
  EXPECT_EQ(output->exitCode, 0);
  EXPECT_LT(Clock::now() - started, 30s);
  pid_t helper = std::stoi(contentOf(scratch.path() / "helper.pid"));
  EXPECT_TRUE(endsWithin(helper, 10s));
}

/// A program that starts a grandchild in a session of its own, as a daemon would, notes its pid
/// in "grandchild.pid" and goes on with `then`; with `parentLeaves` the grandchild's parent ends
/// at once, so that it was handed on to another parent long before the run ends.
std::string escapingBody(const std::string& then, bool parentLeaves) {
  // setsid takes the grandchild out of the child's process group, so killing that group alone
  // would miss it. The redirections keep it from holding the output pipes, and exec keeps the
  // noted pid valid for the sleep.
  std::string grandchild = "setsid sh -c 'echo $$ > grandchild.pid; exec sleep 300' </dev/null >/dev/null 2>&1 &";
  // The subshell ends right after starting its background job, which orphans the grandchild.
  if (parentLeaves) grandchild = "(" + grandchild + ")";
  // Waiting for a non-empty file ensures the pid is noted before `then` can end the program.
  return grandchild + "\nwhile [ ! -s grandchild.pid ]; do sleep 0.01; done\n" + then;
}

/// The pid a program noted; a grandchild that survived is killed here, after the test noted it.
class NotedGrandchild {
 public:
  // std::stoi throws on an empty text, so the file must already hold the pid.
  explicit NotedGrandchild(const fs::path& file) : pid_(std::stoi(contentOf(file))) {}
  ~NotedGrandchild() {
    if (!ended(pid_)) ::kill(pid_, SIGKILL);
  }
  NotedGrandchild(const NotedGrandchild&) = delete;
  NotedGrandchild& operator=(const NotedGrandchild&) = delete;
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_;
};

TEST_F(CliChildTest, AGrandchildInASessionOfItsOwnIsGoneWhenTheRunEnds) {
  for (bool parentLeaves : {false, true}) {
    SCOPED_TRACE(parentLeaves ? "its parent left at once" : "its parent ran to the end");
    auto output = run(program(escapingBody("echo answer", parentLeaves)));
    ASSERT_TRUE(output) << output.error();
    EXPECT_EQ(output->standardOutput, "answer\n");
    EXPECT_EQ(output->exitCode, 0);
    NotedGrandchild grandchild(scratch.path() / "grandchild.pid");
    // Asked once without waiting: the grandchild must be gone by the time the run returns.
    EXPECT_TRUE(ended(grandchild.pid()));
    // A leftover file would end the next round's waiting loop at once and could pass off the old
    // pid as the new one.
    fs::remove(scratch.path() / "grandchild.pid");
  }
}

TEST_F(CliChildTest, AGrandchildInASessionOfItsOwnIsGoneAfterTheTimeLimit) {
  for (bool parentLeaves : {false, true}) {
    SCOPED_TRACE(parentLeaves ? "its parent left at once" : "its parent hung as well");
    // Here the program hangs as well, so the cleanup is reached by way of the time limit.
    auto output = run(program(escapingBody("exec sleep 300", parentLeaves)), {}, std::nullopt, 1s);
    ASSERT_FALSE(output);
    EXPECT_EQ(output.error(), "timeout: no answer within 1 s");
    NotedGrandchild grandchild(scratch.path() / "grandchild.pid");
    EXPECT_TRUE(ended(grandchild.pid()));
    fs::remove(scratch.path() / "grandchild.pid");
  }
}

TEST_F(CliChildTest, WhenTheBackEndDiesMidRunWhatItsChildStartedGoesToo) {
  auto file = program(escapingBody("exec sleep 300", false));
  pid_t backEnd = ::fork();
  ASSERT_GE(backEnd, 0);
  // The forked copy plays the back end. It leaves by _exit, so it runs neither the remaining tests
  // nor the fixture's destructor, which belong to the parent.
  if (backEnd == 0) {
    (void)run(file);
    ::_exit(0);
  }
  auto noted = scratch.path() / "grandchild.pid";
  for (auto until = Clock::now() + 30s; contentOf(noted).empty() && Clock::now() < until;)
    std::this_thread::sleep_for(10ms);
  // SIGKILL leaves the back end no chance to clean up, so the grandchild's end cannot depend on
  // code running there.
  ASSERT_EQ(::kill(backEnd, SIGKILL), 0);
  ASSERT_EQ(::waitpid(backEnd, nullptr, 0), backEnd);
  ASSERT_FALSE(contentOf(noted).empty()) << "the grandchild never started";
  NotedGrandchild grandchild(noted);
  // Nothing here waits for the cleanup to finish, so it is given up to 10 s.
  EXPECT_TRUE(endsWithin(grandchild.pid(), 10s));
}

TEST_F(CliChildTest, FloodedOutputIsCutOffAndTheChildKilled) {
  auto started = Clock::now();
  auto output = run(program("exec yes flood"));
  ASSERT_FALSE(output);
  EXPECT_EQ(output.error(), "bad_response: the program wrote more than " + std::to_string(kMaxCliOutputBytes) + " bytes");
  // 50 s lies below the default limit of 60 s, so the size cap must have ended the run.
  EXPECT_LT(Clock::now() - started, 50s);
}

TEST_F(CliChildTest, MegabytesOnStandardErrorDoNotStallAndTheTailSurvives) {
  // 6000000 bytes exceed twice the kept 1 MiB (2097152), so the text is also trimmed while the
  // child still writes.
  auto file = program("head -c 6000000 /dev/zero | tr '\\000' e >&2; printf 'last words' >&2; echo out");
  auto output = run(file);
  ASSERT_TRUE(output) << output.error();
  EXPECT_EQ(output->standardOutput, "out\n");
  EXPECT_LE(output->standardError.size(), kKeptCliErrorBytes);
  // The expected tail is 300 characters: 290 times "e" and the 10 of "last words".
  EXPECT_EQ(stderr_tail(output->standardError), std::string(290, 'e') + "last words");
}

TEST_F(CliChildTest, ProgramsInFoldersWithSpacesAndBehindLinksRun) {
  auto spaced = writeProgram(scratch.path() / "Program Files" / "my tools" / "claude", "echo spaced \"$1\"");
  auto output = run(spaced, {"a b"});
  ASSERT_TRUE(output) << output.error();
  EXPECT_EQ(output->standardOutput, "spaced a b\n");

  fs::create_symlink(spaced, scratch.path() / "linked");
  output = run(scratch.path() / "linked", {"c"});
  ASSERT_TRUE(output) << output.error();
  EXPECT_EQ(output->standardOutput, "spaced c\n");
}

TEST_F(CliChildTest, ProgramsThatCannotStartSayWhy) {
  auto missing = run(scratch.path() / "nowhere" / "claude");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "cli_missing: the program was not found");

  // Mode 0644 has no execute bit, so the file exists but the start is refused, unlike the missing
  // program above.
  auto plain = writeProgram(scratch.path() / "plain", "echo never", 0644);
  auto refused = run(plain);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "cli_missing: cannot start " + plain.string() + ": Permission denied");

  auto folder = run(scratch.path());
  ASSERT_FALSE(folder);
  EXPECT_EQ(folder.error().rfind("cli_missing: cannot start ", 0), 0u) << folder.error();
}

TEST_F(CliChildTest, ATextWithANulCharacterIsRefusedBeforeAnythingStarts) {
  auto file = program("touch started");
  // The explicit length 3 keeps the NUL inside the text. The second round has no arguments and
  // puts the NUL into the program path, which cut off there would name the existing tool.
  for (auto arguments : {std::vector<std::string>{std::string("a\0b", 3)}, std::vector<std::string>{}}) {
    fs::path target = arguments.empty() ? fs::path(file.string() + std::string("\0x", 2)) : file;
    auto output = run(target, arguments);
    ASSERT_FALSE(output);
    EXPECT_EQ(output.error(), "bad_request: an argument holds a NUL character");
  }
  EXPECT_FALSE(fs::exists(scratch.path() / "started"));
}

TEST_F(CliChildTest, TheWorkFolderIsMadePrivateAndUsed) {
  // Neither folder exists yet, so the call has to create the parents too.
  fs::path temp = scratch.path() / "temp" / "deeper";
  auto output = run_cli_in_work_folder(temp, program("pwd"), {}, std::nullopt, 60s);
  ASSERT_TRUE(output) << output.error();
  fs::path folder = temp / "verdalin-ai-cli";
  EXPECT_EQ(output->standardOutput, fs::canonical(folder).string() + "\n");
  struct stat facts {};
  ASSERT_EQ(::stat(folder.c_str(), &facts), 0);
  EXPECT_EQ(facts.st_mode & 0777, 0700u);

  // A folder left open to others is closed again.
  ::chmod(folder.c_str(), 0777);
  // Preparing the folder again must restore the mode without any program being run.
  ASSERT_TRUE(prepare_work_folder(temp));
  ASSERT_EQ(::stat(folder.c_str(), &facts), 0);
  EXPECT_EQ(facts.st_mode & 0777, 0700u);
}

TEST_F(CliChildTest, AWorkFolderNameTakenByAFileOrALinkIsRefused) {
  fs::path byFile = scratch.path() / "a";
  fs::create_directories(byFile);
  std::ofstream(byFile / "verdalin-ai-cli") << "x";
  fs::path byLink = scratch.path() / "b";
  fs::create_directories(byLink);
  fs::create_directories(scratch.path() / "elsewhere");
  fs::create_directory_symlink(scratch.path() / "elsewhere", byLink / "verdalin-ai-cli");
  auto marker = program("touch started");
  for (const auto& temp : {byFile, byLink}) {
    auto output = run_cli_in_work_folder(temp, marker, {}, std::nullopt, 60s);
    ASSERT_FALSE(output);
    EXPECT_EQ(output.error(), "network: cannot create work dir: " + (temp / "verdalin-ai-cli").string() +
                                  " is not a folder of this user");
  }
  // Had the link been followed, the program would have left its marker in the folder it points to.
  EXPECT_FALSE(fs::exists(scratch.path() / "elsewhere" / "started"));
}

}  // namespace
}  // namespace verdalin::ai_cli
