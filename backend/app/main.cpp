#include <signal.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "lib.hpp"

namespace {

void usage() { std::fprintf(stderr, "usage: verdalin [--serve [--port N] [--test-hooks]]\n"); }

}  // namespace

int main(int argc, char** argv) {
  verdalin::app::RunOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--serve") {
      options.serve = true;
    } else if (arg == "--test-hooks") {
      options.testHooks = true;
    } else if (arg == "--port" && i + 1 < argc) {
      std::string_view value = argv[++i];
      auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), options.port);
      if (error != std::errc() || end != value.data() + value.size()) {
        usage();
        return 2;
      }
    } else {
      usage();
      return 2;
    }
  }
  // Termination requests are taken by one thread of the shell, not by whichever thread they hit.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  return verdalin::app::run_app(options);
}
