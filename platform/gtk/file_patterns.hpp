#pragma once
#include <string>
#include <string_view>

namespace verdalin::platform::gtk {

/// The chooser pattern for a file-type filter's extension: "*.[gG][eE][dD]" for "ged",
/// "*" for "*". GTK 3 matches patterns case-sensitively, and files from other systems
/// often carry upper-case extensions.
std::string extensionPattern(std::string_view extension);

}  // namespace verdalin::platform::gtk
