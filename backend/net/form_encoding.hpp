#pragma once
#include <string>
#include <utility>
#include <vector>

namespace verdalin::net {

/// Query parameters in the order they are sent; names may repeat.
using QueryPairs = std::vector<std::pair<std::string, std::string>>;

/// The pairs in the WHATWG URL Standard's application/x-www-form-urlencoded form: a blank
/// becomes "+", and every byte but ASCII letters, digits and "*-._" is percent-encoded.
std::string formEncode(const QueryPairs& query);

}  // namespace verdalin::net
