#pragma once
#include <string>
#include <vector>

namespace verdalin::platform {

/// The arguments the running program was started with, its own name first; empty when
/// they cannot be read.
std::vector<std::string> ownArguments();

}  // namespace verdalin::platform
