#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace verdalin::net {

// Character-level reading of UTF-8 text, shared by the back end and the hub client.
// Ill-formed bytes are never taken for a character.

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

/// The text without Unicode white space at either end.
std::string_view trimWhiteSpace(std::string_view text);

/// The characters of UTF-8 text; nothing when it is not UTF-8.
std::optional<std::u32string> decodeUtf8(std::string_view text);

/// The first `count` characters (Unicode scalar values) of the text, all of it when it
/// is shorter; an ill-formed byte counts as one character.
std::string_view firstCharacters(std::string_view text, std::size_t count);

}  // namespace verdalin::net
