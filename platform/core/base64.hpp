#pragma once
#include <expected>
#include <string>
#include <string_view>

#include "command_answer.hpp"

namespace verdalin::platform {

/// Standard Base64 with padding.
std::string encodeBase64(std::string_view bytes);
inline std::string encodeBase64(const Bytes& bytes) {
  return encodeBase64(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

/// Decodes standard Base64; padding is required, white space is not allowed.
std::expected<Bytes, std::string> decodeBase64(std::string_view text);

}  // namespace verdalin::platform
