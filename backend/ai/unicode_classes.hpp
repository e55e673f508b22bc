#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

namespace verdalin::ai {

/// One character of UTF-8 text and the bytes it takes.
struct Utf8Char {
  char32_t point;
  std::size_t length;
};

/// The character that starts at `at`; nothing for an ill-formed sequence.
std::optional<Utf8Char> charAt(std::string_view text, std::size_t at);

/// The character that ends just before `at`; nothing at the start or when ill-formed.
std::optional<Utf8Char> charBefore(std::string_view text, std::size_t at);

/// Unicode's White_Space property (tabs, line ends, blanks, no-break spaces and the like).
bool isWhiteSpace(char32_t point);

/// A letter or a number of any script.
bool isAlphanumeric(char32_t point);

}  // namespace verdalin::ai
