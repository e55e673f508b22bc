#pragma once
#include <string>
#include <system_error>

namespace verdalin::maps {

/// The system's words for an errno value and its number: "No such file or directory (os error 2)".
std::string osErrorText(int error);
std::string osErrorText(const std::error_code& error);

}  // namespace verdalin::maps
