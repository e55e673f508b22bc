#include "unicode_text.hpp"

#include "platform/core/utf8.hpp"

namespace verdalin::net {

std::optional<Utf8Char> charAt(std::string_view text, std::size_t at) {
  if (at >= text.size()) return std::nullopt;
  auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
  if (length == 0 || at + length > text.size()) return std::nullopt;
  auto bytes = text.substr(at, length);
  if (!platform::isValidUtf8(bytes)) return std::nullopt;
  char32_t point = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) point = (point << 6) | (static_cast<unsigned char>(bytes[k]) & 0x3F);
  return Utf8Char{point, length};
}

std::optional<Utf8Char> charBefore(std::string_view text, std::size_t at) {
  std::size_t start = at;
  while (start > 0 && at - start < 4) {
    --start;
    if ((static_cast<unsigned char>(text[start]) & 0xC0) != 0x80) {
      auto found = charAt(text, start);
      if (found && start + found->length == at) return found;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

bool isWhiteSpace(char32_t point) {
  switch (point) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0x85: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return point >= 0x2000 && point <= 0x200A;
  }
}

std::string_view trimWhiteSpace(std::string_view text) {
  while (auto first = charAt(text, 0)) {
    if (!isWhiteSpace(first->point)) break;
    text.remove_prefix(first->length);
  }
  while (auto last = charBefore(text, text.size())) {
    if (!isWhiteSpace(last->point)) break;
    text.remove_suffix(last->length);
  }
  return text;
}

std::optional<std::u32string> decodeUtf8(std::string_view text) {
  std::u32string out;
  for (std::size_t at = 0; at < text.size();) {
    auto character = charAt(text, at);
    if (!character) return std::nullopt;
    out.push_back(character->point);
    at += character->length;
  }
  return out;
}

std::string_view firstCharacters(std::string_view text, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t taken = 0; taken < count && end < text.size(); ++taken) {
    auto character = charAt(text, end);
    end += character ? character->length : 1;
  }
  return text.substr(0, end);
}

}  // namespace verdalin::net
