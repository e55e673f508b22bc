#include "fatal.hpp"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <unistd.h>

#include <utility>

namespace verdalin::platform {
namespace {

std::mutex hookLock;

FatalHook& currentHook() {
  static FatalHook hook = [](const FatalError& error) {
    auto text = describeFatal(error) + "\n";
    (void)!::write(STDERR_FILENO, text.data(), text.size());
  };
  return hook;
}

std::atomic<bool> reporting{false};

void report(const FatalError& error) {
  // A second fatal error while the first is reported must not recurse.
  if (reporting.exchange(true)) return;
  FatalHook hook;
  {
    std::lock_guard guard(hookLock);
    hook = currentHook();
  }
  if (hook) hook(error);
}

[[noreturn]] void endProcess() {
  std::signal(SIGABRT, SIG_DFL);
  std::abort();
}

void onTerminate() {
  std::string message = "terminate called without an active exception";
  if (auto current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& exception) {
      message = exception.what();
    } catch (...) {
      message = "unknown exception";
    }
  }
  report({"<unknown>:0:0", message});
  endProcess();
}

const char* signalName(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
  }
}

void onSignal(int signal) {
  report({"<unknown>:0:0", std::string("fatal signal ") + signalName(signal)});
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

std::string describeFatal(const FatalError& error) { return "panicked at " + error.location + ":\n" + error.message; }

void installFatalHandlers() {
  static std::once_flag once;
  std::call_once(once, [] {
    std::set_terminate(onTerminate);
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(signal, onSignal);
  });
}

FatalHook replaceFatalHook(FatalHook next) {
  std::lock_guard guard(hookLock);
  return std::exchange(currentHook(), std::move(next));
}

void fatalError(std::string_view message, std::source_location where) {
  report({std::string(where.file_name()) + ":" + std::to_string(where.line()) + ":" + std::to_string(where.column()),
          std::string(message)});
  std::_Exit(101);
}

}  // namespace verdalin::platform
