#include "os_error.hpp"

#include <cstring>

namespace verdalin::maps {

std::string osErrorText(int error) {
  char buffer[256];
  return std::string(strerror_r(error, buffer, sizeof buffer)) + " (os error " + std::to_string(error) + ")";
}

std::string osErrorText(const std::error_code& error) { return osErrorText(error.value()); }

}  // namespace verdalin::maps
