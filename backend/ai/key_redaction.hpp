#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace verdalin::ai {

/// The text with the key, and every word that begins like a provider key, replaced by
/// "[redacted]": for failure texts before they are logged or answered.
std::string redact_ai_keys(std::string_view text, std::optional<std::string_view> key);

}  // namespace verdalin::ai
