/*
 * Works on UTF-8 text one character at a time: trimming white space, decoding and cutting to a
 * number of characters. sequenceLength reads a character's size from its first byte, and decodeAt
 * checks the bytes that follow and joins their bits. Trimming from the end has no first byte to
 * begin with, so previousStart walks back to it.
 */
#include "white_space.hpp"

#include <algorithm>

namespace verdalin::hub_client {
namespace {

std::size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;  // a stray byte counts as one character of its own
}

/// The character that starts at `at`, when the bytes there form one.
std::optional<char32_t> decodeAt(std::string_view text, std::size_t at, std::size_t length) {
  if (at + length > text.size()) return std::nullopt;
  auto lead = static_cast<unsigned char>(text[at]);
  if (length == 1) return lead < 0x80 ? std::optional<char32_t>(lead) : std::nullopt;
  // The mask keeps the lead byte's own bits: 0x1F for two bytes, 0x0F for three, 0x07 for four. E3
  // 80 80 gives 3, then 0xC0, then 0x3000, the ideographic space.
  char32_t c = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3F);
  }
  return c;
}

/// Where the last character before `end` starts.
std::size_t previousStart(std::string_view text, std::size_t end) {
  // The text before end must not be empty. The walk goes back four bytes at most, the longest
  // sequence.
  std::size_t at = end - 1;
  while (at > 0 && end - at < 4 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  return at;
}

}  // namespace

bool isWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Returns a view into the caller's text, which must outlive it. Bytes that do not decode end the
// trimming on that side.
std::string_view trimWhiteSpace(std::string_view text) {
  while (!text.empty()) {
    auto length = sequenceLength(static_cast<unsigned char>(text.front()));
    auto c = decodeAt(text, 0, length);
    if (!c || !isWhiteSpace(*c)) break;
    text.remove_prefix(length);
  }
  while (!text.empty()) {
    auto start = previousStart(text, text.size());
    auto c = decodeAt(text, start, text.size() - start);
    if (!c || !isWhiteSpace(*c)) break;
    text.remove_suffix(text.size() - start);
  }
  return text;
}

std::optional<std::u32string> decodeUtf8(std::string_view text) {
  std::u32string out;
  for (std::size_t at = 0; at < text.size();) {
    auto length = sequenceLength(static_cast<unsigned char>(text[at]));
    auto c = decodeAt(text, at, length);
    if (!c) return std::nullopt;
    out.push_back(*c);
    at += length;
  }
  return out;
}

std::string firstCharacters(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  // Steps by lead bytes without decoding: "é" counts as one character but moves at by 2. A
  // sequence cut off at the end can carry at past the text, hence the min below.
  for (std::size_t taken = 0; taken < count && at < text.size(); ++taken)
    at += sequenceLength(static_cast<unsigned char>(text[at]));
  return std::string(text.substr(0, std::min(at, text.size())));
}

}  // namespace verdalin::hub_client
