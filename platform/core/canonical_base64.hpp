#pragma once
#include <expected>
#include <string>
#include <string_view>

#include "command_answer.hpp"

namespace verdalin::platform {

/// Decodes standard padded Base64 that is written in its one canonical form, or
/// answers why not: "Invalid symbol {byte}, offset {i}.", "Invalid input length: {n}",
/// "Invalid last symbol {byte}, offset {i}." or "Invalid padding".
std::expected<Bytes, std::string> decodeCanonicalBase64(std::string_view text);

}  // namespace verdalin::platform
