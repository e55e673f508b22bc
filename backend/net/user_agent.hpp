#pragma once
#include <string_view>

namespace verdalin::net {

/// "Verdalin/<version> (genealogy desktop app; <project address>)": what requests to
/// the archive, the geocoders and the tile source say of themselves.
std::string_view appUserAgent();

}  // namespace verdalin::net
