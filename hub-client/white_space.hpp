#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace verdalin::hub_client {

/// True for a character with the Unicode White_Space property.
bool isWhiteSpace(char32_t c);

/// The text without Unicode white space at either end (the text as it is when it is
/// not UTF-8 there).
std::string_view trimWhiteSpace(std::string_view text);

/// The characters of UTF-8 text; nothing when it is not UTF-8.
std::optional<std::u32string> decodeUtf8(std::string_view text);

/// The first `count` characters (Unicode scalar values) of UTF-8 text.
std::string firstCharacters(std::string_view text, std::size_t count);

}  // namespace verdalin::hub_client
