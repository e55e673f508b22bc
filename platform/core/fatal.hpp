#pragma once
#include <functional>
#include <source_location>
#include <string>
#include <string_view>

namespace verdalin::platform {

/// A fatal error of any thread: where it happened (file:line:column) and its message.
struct FatalError {
  std::string location;
  std::string message;
};

using FatalHook = std::function<void(const FatalError&)>;

/// Catches `std::terminate` (uncaught exceptions included) and fatal signals and
/// sends them through the fatal hook before the process ends. Idempotent.
void installFatalHandlers();

/// Puts `next` in place of the current hook and gives back the one it replaces, so
/// the new hook can run it after its own work. The first hook prints to stderr.
FatalHook replaceFatalHook(FatalHook next);

/// Ends the process through the fatal hook.
[[noreturn]] void fatalError(std::string_view message, std::source_location where = std::source_location::current());

/// "panicked at file:line:column:\nmessage", the text the crash file and stderr get.
std::string describeFatal(const FatalError& error);

}  // namespace verdalin::platform
