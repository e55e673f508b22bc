#pragma once
#include <spawn.h>
#include <sys/types.h>

#include <expected>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "platform/core/file_descriptor.hpp"

namespace verdalin::ai_cli {

/// A program started through a process of ours that is the reaper of everything the
/// program starts (PR_SET_CHILD_SUBREAPER): a descendant that leaves the program's group
/// and session with setsid, or whose parent ended, is handed to the reaper instead of to
/// the system, so that `endAll` still finds and kills it. This needs no privilege.
/// Should this process die, the reaper sees it and ends everything as well.
class ReapedProgram {
 public:
  static constexpr std::size_t kMaxHandedOn = 3;

  /// Starts the program as posix_spawn would; `handedOn` are the descriptors the actions
  /// give the program (at most kMaxHandedOn; a negative one is none), no other of ours
  /// stays open in the reaper.
  /// The error is posix_spawn's (or fork's) errno.
  static std::expected<ReapedProgram, int> spawn(const char* path, const posix_spawn_file_actions_t& actions,
                                                 const posix_spawnattr_t& attributes, char* const argv[],
                                                 char* const envp[], std::span<const int> handedOn);

  ReapedProgram(ReapedProgram&& other) noexcept;
  ReapedProgram& operator=(ReapedProgram&&) = delete;
  ReapedProgram(const ReapedProgram&) = delete;
  ReapedProgram& operator=(const ReapedProgram&) = delete;
  ~ReapedProgram() { endAll(); }

  /// Without waiting: the program's wait status once it ended, none while it runs; an
  /// error text when the reaper was lost.
  std::expected<std::optional<int>, std::string> ended();

  /// Kills the program and every process it started, and returns once all are gone.
  void endAll();

 private:
  ReapedProgram(pid_t reaper, platform::FileDescriptor news, platform::FileDescriptor stop)
      : reaper_(reaper), news_(std::move(news)), stop_(std::move(stop)) {}

  pid_t reaper_ = -1;
  /// The reaper's messages: the start's errno, then the program's wait status.
  platform::FileDescriptor news_;
  /// Closed to tell the reaper to end everything.
  platform::FileDescriptor stop_;
  std::optional<int> status_;
};

}  // namespace verdalin::ai_cli
