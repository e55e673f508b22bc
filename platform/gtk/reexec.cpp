#include "reexec.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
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
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  std::string line((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> arguments;
  for (std::size_t start = 0; start < line.size();) {
    auto end = line.find('\0', start);
    if (end == std::string::npos) end = line.size();
    arguments.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  if (arguments.empty()) return "the program's arguments cannot be read";
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  closeDescriptorsOnExec();
  execv("/proc/self/exe", argv.data());
  return std::strerror(errno);
}

}  // namespace verdalin::platform::gtk
