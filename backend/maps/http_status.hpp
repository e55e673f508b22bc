#pragma once
#include <string>
#include <string_view>

namespace verdalin::maps {

/// The standard reason phrase of a status ("Not Found" for 404); empty when it has none.
std::string_view reasonPhrase(long status);

/// "HTTP status client error (404 Not Found) for url (<address>)", and so on for 3xx and 5xx.
std::string statusFailureText(long status, std::string_view address);

}  // namespace verdalin::maps
