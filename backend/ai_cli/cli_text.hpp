#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "backend/net/unicode_text.hpp"

namespace verdalin::ai_cli {

// Helpers for the text the command-line programs print. Their input is valid UTF-8
// (run bytes through platform::withReplacementCharacters first); counts are in
// Unicode scalar values, not bytes.

/// True when the text holds at least one character that is not white space.
inline bool has_visible_text(std::string_view text) { return !net::trimWhiteSpace(text).empty(); }

/// The last `count` characters of the text (all of it when it is shorter).
std::string_view last_characters(std::string_view text, std::size_t count);

/// What a failed program said last: its standard error as text, trimmed, at most
/// its last 300 characters.
std::string stderr_tail(std::string_view stderrBytes);

}  // namespace verdalin::ai_cli
