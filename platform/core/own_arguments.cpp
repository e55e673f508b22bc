#include "own_arguments.hpp"

#include <fstream>
#include <iterator>

namespace verdalin::platform {

std::vector<std::string> ownArguments() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  std::string line((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> arguments;
  for (std::size_t start = 0; start < line.size();) {
    auto end = line.find('\0', start);
    if (end == std::string::npos) end = line.size();
    arguments.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  return arguments;
}

}  // namespace verdalin::platform
