#include "child_reaper.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace verdalin::ai_cli {

using platform::FileDescriptor;

namespace {

// The reaper is a copy of this process made by fork, without the other threads: a lock
// one of them held stays held there, so the reaper makes system calls only, and
// allocates nothing.

/// How often the reaper looks whether the program ended or it was told to stop.
constexpr int kReaperStepMs = 20;
/// Between rounds of killing, the time for the killed to be handed on and reaped.
constexpr timespec kKillRoundPause{0, 1'000'000};
/// The reaper's own two and the descriptors handed on to the program.
constexpr std::size_t kMaxKeptDescriptors = 2 + ReapedProgram::kMaxHandedOn;

void send(int fd, int value) {
  while (::write(fd, &value, sizeof value) < 0 && errno == EINTR) {
  }
}

/// Digits to a number; -1 when the text holds anything else.
long numberIn(const char* text) {
  long number = 0;
  if (*text == '\0') return -1;
  for (; *text != '\0'; ++text) {
    if (*text < '0' || *text > '9' || number > 100'000'000) return -1;
    number = number * 10 + (*text - '0');
  }
  return number;
}

/// The parent of a process as /proc/<pid>/stat gives it, or -1.
pid_t parentOf(const char* pidText) {
  char path[64] = "/proc/";
  std::size_t length = ::strlen(pidText);
  if (length > 20) return -1;
  ::memcpy(path + 6, pidText, length);
  ::memcpy(path + 6 + length, "/stat", sizeof "/stat");
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char text[512];
  ssize_t got = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (got <= 0) return -1;
  text[got] = '\0';
  // "pid (name) state ppid ...": the name may hold anything, ')' too, so it ends at the last ')'.
  char* nameEnd = ::strrchr(text, ')');
  if (nameEnd == nullptr || nameEnd[1] != ' ' || nameEnd[2] == '\0' || nameEnd[3] != ' ') return -1;
  pid_t parent = 0;
  for (const char* digit = nameEnd + 4; *digit >= '0' && *digit <= '9'; ++digit) parent = parent * 10 + (*digit - '0');
  return parent;
}

/// Kills every process whose parent is the reaper; false when /proc cannot be read.
bool killChildren() {
  int folder = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return false;
  pid_t self = ::getpid();
  alignas(dirent64) char entries[8192];
  for (ssize_t got; (got = ::getdents64(folder, entries, sizeof entries)) > 0;) {
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
      at += entry->d_reclen;
      long pid = numberIn(entry->d_name);
      if (pid > 0 && parentOf(entry->d_name) == self) ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
  }
  ::close(folder);
  return true;
}

/// Reaps whatever ended, telling the program's end on `news`, until the word to stop
/// comes on `stop` (or its writer is gone); answers whether the program is still unreaped.
bool awaitTheWordToStop(int news, int stop, pid_t program) {
  bool programRuns = true;
  for (;;) {
    int status = 0;
    for (pid_t gone; (gone = ::waitpid(-1, &status, WNOHANG)) > 0;) {
      if (gone != program) continue;
      send(news, status);
      programRuns = false;
    }
    pollfd word{stop, POLLIN, 0};
    if (::poll(&word, 1, kReaperStepMs) > 0) return programRuns;
  }
}

/// Kills the reaper's children round by round: the children of a killed one are handed
/// to the reaper and met in the next round, until no child is left.
void killDescendants(pid_t program, bool programRuns) {
  // While the program is unreaped its id is surely still its group's, the quickest way to most.
  if (programRuns) ::kill(-program, SIGKILL);
  for (;;) {
    bool found = killChildren();
    pid_t gone;
    while ((gone = ::waitpid(-1, nullptr, WNOHANG)) > 0) {
    }
    if (gone < 0 || !found) return;  // no child left, or none can be found
    ::nanosleep(&kKillRoundPause, nullptr);
  }
}

/// Closes every descriptor but these (a negative one stands for none).
void closeAllBut(std::array<int, kMaxKeptDescriptors> kept) {
  std::sort(kept.begin(), kept.end());
  unsigned next = 0;
  for (int fd : kept) {
    if (fd < 0 || static_cast<unsigned>(fd) < next) continue;
    if (static_cast<unsigned>(fd) > next) ::close_range(next, static_cast<unsigned>(fd) - 1, 0);
    next = static_cast<unsigned>(fd) + 1;
  }
  ::close_range(next, ~0U, 0);
}

[[noreturn]] void runReaper(int news, int stop, std::span<const int> handedOn, const char* path,
                            const posix_spawn_file_actions_t& actions, const posix_spawnattr_t& attributes,
                            char* const argv[], char* const envp[]) {
  // At once, not only after the start: a file another thread has open for writing, held
  // here, would make its own program fail to start ("Text file busy").
  std::array<int, kMaxKeptDescriptors> kept;
  kept.fill(-1);
  kept[0] = news;
  kept[1] = stop;
  std::copy_n(handedOn.begin(), std::min(handedOn.size(), kept.size() - 2), kept.begin() + 2);
  closeAllBut(kept);

  // Signals meant for this process (a terminal's Ctrl-C, a SIGTERM) must not end the reaper
  // before what it holds: it ends everything when this process goes and `stop` closes.
  sigset_t all;
  ::sigfillset(&all);
  ::sigprocmask(SIG_SETMASK, &all, nullptr);
  struct sigaction reapable {};
  reapable.sa_handler = SIG_DFL;
  ::sigaction(SIGCHLD, &reapable, nullptr);
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);

  pid_t program = 0;
  int started = ::posix_spawn(&program, path, &actions, &attributes, argv, envp);
  send(news, started);
  if (started != 0) ::_exit(0);
  // The program's ends go too, so that its pipes end with the program's side.
  closeAllBut({news, stop, -1, -1, -1});
  killDescendants(program, awaitTheWordToStop(news, stop, program));
  ::_exit(0);
}

enum class Read { Value, Nothing, End };

Read receive(int fd, int& value) {
  for (;;) {
    ssize_t got = ::read(fd, &value, sizeof value);
    if (got == sizeof value) return Read::Value;
    if (got < 0 && errno == EINTR) continue;
    return got < 0 && errno == EAGAIN ? Read::Nothing : Read::End;
  }
}

}  // namespace

std::expected<ReapedProgram, int> ReapedProgram::spawn(const char* path, const posix_spawn_file_actions_t& actions,
                                                       const posix_spawnattr_t& attributes, char* const argv[],
                                                       char* const envp[], std::span<const int> handedOn) {
  if (handedOn.size() > kMaxHandedOn) return std::unexpected(EINVAL);
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return std::unexpected(errno);
  FileDescriptor newsRead(ends[0]);
  FileDescriptor newsWrite(ends[1]);
  if (::pipe2(ends, O_CLOEXEC) != 0) return std::unexpected(errno);
  FileDescriptor stopRead(ends[0]);
  FileDescriptor stopWrite(ends[1]);

  pid_t reaper = ::fork();
  if (reaper < 0) return std::unexpected(errno);
  if (reaper == 0) runReaper(newsWrite.get(), stopRead.get(), handedOn, path, actions, attributes, argv, envp);
  newsWrite = FileDescriptor{};
  stopRead = FileDescriptor{};
  ReapedProgram program(reaper, std::move(newsRead), std::move(stopWrite));

  int started = 0;
  if (receive(program.news_.get(), started) != Read::Value) return std::unexpected(ECHILD);
  if (started != 0) return std::unexpected(started);
  ::fcntl(program.news_.get(), F_SETFL, ::fcntl(program.news_.get(), F_GETFL) | O_NONBLOCK);
  return program;
}

ReapedProgram::ReapedProgram(ReapedProgram&& other) noexcept
    : reaper_(std::exchange(other.reaper_, -1)),
      news_(std::move(other.news_)),
      stop_(std::move(other.stop_)),
      status_(other.status_) {}

std::expected<std::optional<int>, std::string> ReapedProgram::ended() {
  if (status_) return status_;
  int status = 0;
  switch (receive(news_.get(), status)) {
    case Read::Value:
      status_ = status;
      return status_;
    case Read::Nothing:
      return std::nullopt;
    case Read::End:
      break;
  }
  return std::unexpected("the process watching the program ended unexpectedly");
}

void ReapedProgram::endAll() {
  if (reaper_ < 0) return;
  stop_ = FileDescriptor{};
  while (::waitpid(reaper_, nullptr, 0) < 0 && errno == EINTR) {
  }
  reaper_ = -1;
}

}  // namespace verdalin::ai_cli
