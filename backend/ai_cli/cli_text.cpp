#include "cli_text.hpp"

#include <cstdint>

#include "platform/core/utf8.hpp"

namespace verdalin::ai_cli {
namespace {

constexpr std::size_t kStderrTailCharacters = 300;

bool isContinuation(char byte) { return (static_cast<std::uint8_t>(byte) & 0xC0) == 0x80; }

/// The code point that starts at `at` of valid UTF-8.
char32_t codePointAt(std::string_view text, std::size_t at) {
  auto lead = static_cast<std::uint8_t>(text[at]);
  if (lead < 0x80) return lead;
  std::size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
  char32_t point = lead & (0x3F >> extra);
  for (std::size_t k = 1; k <= extra && at + k < text.size(); ++k)
    point = (point << 6) | (static_cast<std::uint8_t>(text[at + k]) & 0x3F);
  return point;
}

/// The Unicode White_Space property.
bool isWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::size_t nextStart(std::string_view text, std::size_t at) {
  ++at;
  while (at < text.size() && isContinuation(text[at])) ++at;
  return at;
}

std::size_t previousStart(std::string_view text, std::size_t at) {
  --at;
  while (at > 0 && isContinuation(text[at])) --at;
  return at;
}

}  // namespace

std::string_view trim_white_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size() && isWhiteSpace(codePointAt(text, begin))) begin = nextStart(text, begin);
  std::size_t end = text.size();
  while (end > begin) {
    std::size_t last = previousStart(text, end);
    if (!isWhiteSpace(codePointAt(text, last))) break;
    end = last;
  }
  return text.substr(begin, end - begin);
}

std::string_view first_characters(std::string_view text, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t taken = 0; taken < count && end < text.size(); ++taken) end = nextStart(text, end);
  return text.substr(0, end);
}

std::string_view last_characters(std::string_view text, std::size_t count) {
  std::size_t begin = text.size();
  for (std::size_t taken = 0; taken < count && begin > 0; ++taken) begin = previousStart(text, begin);
  return text.substr(begin);
}

std::string stderr_tail(std::string_view stderrBytes) {
  std::string text = platform::withReplacementCharacters(stderrBytes);
  return std::string(last_characters(trim_white_space(text), kStderrTailCharacters));
}

}  // namespace verdalin::ai_cli
