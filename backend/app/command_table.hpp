#pragma once
#include <span>
#include <string_view>

#include "platform/core/command_arguments.hpp"

namespace verdalin::app {

enum class CommandMode {
  /// Answered by the dispatcher on the thread that handed the call over.
  Inline,
  /// Arguments read on a task worker; the body runs on the blocking pool.
  Task,
  /// As Task, but the bodies run one at a time in the order the calls were taken,
  /// so batches are applied in the order the page sent them.
  OrderedTask,
};

/// Binds a command's name to the reading of its arguments.
struct CommandBinder {
  platform::CommandCall& call;
  std::string_view name;

  template <class Body, class... Specs>
  std::expected<platform::PreparedCall, platform::ErrorText> operator()(const Body& body, const Specs&... specs) const {
    return platform::prepareCall(call, name, body, specs...);
  }

  /// A command whose body is not in this build yet: its arguments are still read
  /// and checked, then it answers "unsupported: <name>".
  template <class... Specs>
  std::expected<platform::PreparedCall, platform::ErrorText> unsupported(const Specs&... specs) const {
    auto body = [text = "unsupported: " + std::string(name)](const auto&...) -> std::expected<void, std::string> {
      return std::unexpected(text);
    };
    return platform::prepareCall(call, name, body, specs...);
  }
};

struct CommandEntry {
  std::string_view name;
  CommandMode mode;
  std::expected<platform::PreparedCall, platform::ErrorText> (*prepare)(const CommandBinder&);
};

/// Every command of the page, sorted by name.
std::span<const CommandEntry> commandTable();

/// The entry of an exact, case-sensitive name, or nothing.
const CommandEntry* findCommand(std::string_view name);

}  // namespace verdalin::app
