#pragma once
#include <string>

namespace verdalin::platform::gtk {

/// Replaces this process with a fresh start of the same program and arguments.
/// Gives back the reason when that could not be done.
std::string startAnew();

}  // namespace verdalin::platform::gtk
