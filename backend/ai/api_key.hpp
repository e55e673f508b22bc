#pragma once
#include <expected>
#include <string>
#include <string_view>

namespace verdalin::ai {

inline constexpr std::string_view kInvalidApiKey = "invalid API key";
inline constexpr std::size_t kMaxApiKeyBytes = 512;

/// The key as it is stored: trimmed of white space, then 1 to 512 bytes with no white
/// space or control character inside; otherwise "invalid API key".
std::expected<std::string, std::string> checkedApiKey(std::string_view key);

}  // namespace verdalin::ai
