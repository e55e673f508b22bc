#pragma once
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "request_target.hpp"

namespace verdalin::ai {

struct AiHeader {
  std::string name;
  std::string value;
  /// Holds a key: kept out of every log and debug output.
  bool sensitive = false;
};

/// The headers of a request to `target`: JSON content, Anthropic's API version where it
/// applies, and for the provider's own host the provider's key header. A key that
/// cannot be a header value gives "invalid API key".
std::expected<std::vector<AiHeader>, std::string> ai_request_headers(const AiRequestTarget& target,
                                                                     std::optional<std::string_view> key);

}  // namespace verdalin::ai
