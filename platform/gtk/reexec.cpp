#include "reexec.hpp"

#include "platform/core/own_arguments.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace verdalin::platform::gtk {
namespace {

/// Descriptors the web engine left inheritable would keep its helper processes, which
/// wait for them to close, alive beside the new start.
void closeDescriptorsOnExec() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    int descriptor = std::atoi(entry.path().filename().c_str());
    if (descriptor > 2) fcntl(descriptor, F_SETFD, FD_CLOEXEC);
  }
}

}  // namespace

std::string startAnew() {
  auto arguments = ownArguments();
  if (arguments.empty()) return "the program's arguments cannot be read";
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  closeDescriptorsOnExec();
  execv("/proc/self/exe", argv.data());
  return std::strerror(errno);
}

}  // namespace verdalin::platform::gtk
