#pragma once
#include <curl/curl.h>

#include <string>

#include "shortenable_limit.hpp"

namespace verdalin::net {

/// Sets a handle up for one GET of an outside service: https only, a redirect answered
/// rather than followed, the time limit for the whole exchange and the program's user agent.
void setOutsideGet(CURL* handle, const std::string& address, const ShortenableLimit& limit);

}  // namespace verdalin::net
