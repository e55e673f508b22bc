#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "json.hpp"

namespace verdalin::platform {

using Bytes = std::vector<std::uint8_t>;

/// One error text as the page receives it ("kind: message").
struct ErrorText {
  std::string text;
};

/// JSON the command wrote as text itself, well formed by construction; it travels
/// as it stands, so a large answer is never built as values and written again.
struct JsonText {
  std::string text;
};

/// The one answer of a call: JSON, JSON already written, raw bytes, or an error text.
using CommandAnswer = std::variant<Json, Bytes, ErrorText, JsonText>;

inline bool isError(const CommandAnswer& answer) { return std::holds_alternative<ErrorText>(answer); }

}  // namespace verdalin::platform
