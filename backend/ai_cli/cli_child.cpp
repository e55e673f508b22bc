#include "cli_child.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>

#include "child_reaper.hpp"
#include "platform/core/error_kind.hpp"
#include "platform/core/file_descriptor.hpp"

extern char** environ;

namespace verdalin::ai_cli {

using platform::ErrorKind;
using platform::errorText;

namespace {

using platform::FileDescriptor;
using Clock = std::chrono::steady_clock;

/// How often the child's state is looked at while its pipes are quiet.
constexpr auto kPollStep = std::chrono::milliseconds(40);
/// After the child ended, how long its last output may take: a process it left
/// behind can hold the pipes open, and must not hold up the answer.
constexpr auto kDrainGrace = std::chrono::seconds(2);
constexpr std::size_t kChunkBytes = 64 * 1024;
/// The programs are to work with the user's own login, never on our provider keys.
constexpr std::array<std::string_view, 4> kWithheldVariables = {"ANTHROPIC_API_KEY", "ANTHROPIC_AUTH_TOKEN",
                                                                "OPENAI_API_KEY", "CODEX_API_KEY"};

std::string systemText(int error) { return std::generic_category().message(error); }

std::vector<std::string> childEnvironment() {
  std::vector<std::string> variables;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    std::string_view variable(*entry);
    std::string_view name = variable.substr(0, variable.find('='));
    if (std::ranges::find(kWithheldVariables, name) == kWithheldVariables.end()) variables.emplace_back(variable);
  }
  return variables;
}

std::vector<char*> nullTerminated(const std::vector<std::string>& texts, const std::string* first = nullptr) {
  std::vector<char*> pointers;
  if (first != nullptr) pointers.push_back(const_cast<char*>(first->c_str()));
  for (const auto& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

struct Pipe {
  FileDescriptor read;
  FileDescriptor write;
};

/// Both ends close on exec: only the ends placed on 0, 1 and 2 reach a child, so
/// children started at the same time never hold each other's pipes.
std::expected<Pipe, int> makePipe() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return std::unexpected(errno);
  return Pipe{FileDescriptor(ends[0]), FileDescriptor(ends[1])};
}

void setNonBlocking(const FileDescriptor& fd) { ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) | O_NONBLOCK); }

class SpawnSetup {
 public:
  SpawnSetup() {
    ::posix_spawnattr_init(&attributes);
    ::posix_spawn_file_actions_init(&actions);
  }
  ~SpawnSetup() {
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  posix_spawnattr_t attributes;
  posix_spawn_file_actions_t actions;
};

/// While it lives, writing to a child that stopped reading fails with EPIPE instead
/// of ending the whole process; the SIGPIPE such a write raised is taken before leaving.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    ::sigemptyset(&pipe_);
    ::sigaddset(&pipe_, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
  }
  ~SigpipeHeld() {
    timespec noWait{};
    while (::sigtimedwait(&pipe_, nullptr, &noWait) == SIGPIPE) {
    }
    ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;

 private:
  sigset_t pipe_;
  sigset_t previous_;
};

struct Output {
  FileDescriptor fd;
  std::string bytes;
};

/// Takes what the pipe holds; the pipe is closed at its end or when reading fails,
/// keeping what was read.
void readAvailable(Output& output, std::vector<char>& buffer) {
  ssize_t got = ::read(output.fd.get(), buffer.data(), buffer.size());
  if (got > 0) output.bytes.append(buffer.data(), static_cast<std::size_t>(got));
  else if (got == 0 || (errno != EAGAIN && errno != EINTR)) output.fd = FileDescriptor{};
}

/// Writes the next piece of the input; a failed write closes the pipe and is not reported
/// (the child may well have ended without reading).
void writeAvailable(FileDescriptor& fd, std::string_view& pending) {
  ssize_t put = ::write(fd.get(), pending.data(), std::min(pending.size(), kChunkBytes));
  if (put > 0) pending.remove_prefix(static_cast<std::size_t>(put));
  else if (put < 0 && errno != EAGAIN && errno != EINTR) pending = {};
  if (pending.empty()) fd = FileDescriptor{};
}

bool holdsNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

enum class Stop { Ended, TimedOut, TooLarge, QueryFailed };

}  // namespace

std::expected<CliChildOutput, std::string> run_cli_child(const std::filesystem::path& program,
                                                         const std::vector<std::string>& arguments,
                                                         const std::filesystem::path& workingFolder,
                                                         std::optional<std::string_view> input,
                                                         std::chrono::seconds timeLimit) {
  const std::string& programText = program.native();
  // The C interface ends each text at its first NUL: a text holding one would run or pass something else.
  if (holdsNul(programText) || holdsNul(workingFolder.native()) || std::ranges::any_of(arguments, holdsNul))
    return std::unexpected(errorText(ErrorKind::BadRequest, "an argument holds a NUL character"));
  auto cannotStart = [&](int error) {
    return std::unexpected(errorText(ErrorKind::CliMissing, "cannot start " + programText + ": " + systemText(error)));
  };

  auto out = makePipe();
  if (!out) return cannotStart(out.error());
  auto err = makePipe();
  if (!err) return cannotStart(err.error());
  Pipe in;
  if (input) {
    auto made = makePipe();
    if (!made) return cannotStart(made.error());
    in = std::move(*made);
  }

  SpawnSetup setup;
  if (input) ::posix_spawn_file_actions_adddup2(&setup.actions, in.read.get(), STDIN_FILENO);
  else ::posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_adddup2(&setup.actions, out->write.get(), STDOUT_FILENO);
  ::posix_spawn_file_actions_adddup2(&setup.actions, err->write.get(), STDERR_FILENO);
  ::posix_spawn_file_actions_addchdir_np(&setup.actions, workingFolder.c_str());
  // Nothing else of ours (database files, sockets of serve mode) is handed to the child.
  ::posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1);
  // A group of its own, which the reaper kills first, and which a terminal's signals to
  // ours do not reach; no signal blocked or ignored here (SIGPIPE is, while we write)
  // reaches the child that way.
  sigset_t none;
  ::sigemptyset(&none);
  sigset_t defaults;
  ::sigemptyset(&defaults);
  ::sigaddset(&defaults, SIGPIPE);
  ::posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  ::posix_spawnattr_setpgroup(&setup.attributes, 0);
  ::posix_spawnattr_setsigmask(&setup.attributes, &none);
  ::posix_spawnattr_setsigdefault(&setup.attributes, &defaults);

  std::vector<char*> argv = nullTerminated(arguments, &programText);
  std::vector<std::string> environment = childEnvironment();
  std::vector<char*> envp = nullTerminated(environment);

  SigpipeHeld sigpipeHeld;
  std::array<int, 3> handedOn = {in.read.get(), out->write.get(), err->write.get()};
  auto child =
      ReapedProgram::spawn(programText.c_str(), setup.actions, setup.attributes, argv.data(), envp.data(), handedOn);
  if (!child && child.error() == ENOENT)
    return std::unexpected(errorText(ErrorKind::CliMissing, "the program was not found"));
  if (!child) return cannotStart(child.error());

  // Our copies of the child's ends go, so each pipe ends when the child's side does.
  FileDescriptor toChild = std::move(in.write);
  in.read = FileDescriptor{};
  out->write = FileDescriptor{};
  err->write = FileDescriptor{};
  std::string_view pending = input.value_or(std::string_view{});
  if (toChild.valid() && pending.empty()) toChild = FileDescriptor{};
  if (toChild.valid()) setNonBlocking(toChild);
  Output standardOutput{std::move(out->read), {}};
  Output standardError{std::move(err->read), {}};
  setNonBlocking(standardOutput.fd);
  setNonBlocking(standardError.fd);
  std::vector<char> buffer(kChunkBytes);

  const auto deadline = Clock::now() + timeLimit;
  std::optional<Clock::time_point> drainUntil;
  Stop stop = Stop::Ended;
  std::string queryFailure;
  int status = 0;
  for (;;) {
    auto now = Clock::now();
    if (!drainUntil) {
      auto ended = child->ended();
      if (!ended) {
        queryFailure = ended.error();
        stop = Stop::QueryFailed;
        break;
      }
      if (*ended) {
        status = **ended;
        drainUntil = std::min(deadline, now + kDrainGrace);
      } else if (now >= deadline) {
        stop = Stop::TimedOut;
        break;
      }
    }
    bool pipesDone = !standardOutput.fd.valid() && !standardError.fd.valid();
    if (drainUntil && (pipesDone || now >= *drainUntil)) break;

    auto until = drainUntil ? *drainUntil : deadline;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count() + 1;
    int waitMs = static_cast<int>(std::clamp<long long>(left, 0, kPollStep.count()));
    std::array<pollfd, 3> watched{};
    nfds_t count = 0;
    auto watch = [&](const FileDescriptor& fd, short events) {
      if (fd.valid()) watched[count++] = pollfd{fd.get(), events, 0};
    };
    watch(toChild, POLLOUT);
    watch(standardOutput.fd, POLLIN);
    watch(standardError.fd, POLLIN);
    if (::poll(watched.data(), count, waitMs) <= 0) continue;
    for (nfds_t i = 0; i < count; ++i) {
      if (watched[i].revents == 0) continue;
      if (watched[i].fd == toChild.get()) writeAvailable(toChild, pending);
      else if (watched[i].fd == standardOutput.fd.get()) readAvailable(standardOutput, buffer);
      else readAvailable(standardError, buffer);
    }
    if (standardOutput.bytes.size() > kMaxCliOutputBytes) {
      stop = Stop::TooLarge;
      break;
    }
    if (standardError.bytes.size() > 2 * kKeptCliErrorBytes)
      standardError.bytes.erase(0, standardError.bytes.size() - kKeptCliErrorBytes);
  }

  // Nothing the child started outlives the run, also what left its group.
  child->endAll();

  switch (stop) {
    case Stop::QueryFailed:
      return std::unexpected(errorText(ErrorKind::Network, queryFailure));
    case Stop::TimedOut:
      return std::unexpected(
          errorText(ErrorKind::Timeout, "no answer within " + std::to_string(timeLimit.count()) + " s"));
    case Stop::TooLarge:
      return std::unexpected(errorText(ErrorKind::BadResponse,
                                       "the program wrote more than " + std::to_string(kMaxCliOutputBytes) + " bytes"));
    case Stop::Ended:
      break;
  }
  if (standardError.bytes.size() > kKeptCliErrorBytes)
    standardError.bytes.erase(0, standardError.bytes.size() - kKeptCliErrorBytes);
  std::optional<std::int32_t> exitCode;
  if (WIFEXITED(status)) exitCode = WEXITSTATUS(status);
  return CliChildOutput{std::move(standardOutput.bytes), std::move(standardError.bytes), exitCode};
}

}  // namespace verdalin::ai_cli
