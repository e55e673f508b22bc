/*
 * Cuts text by characters, walking back from its end over UTF-8 continuation bytes so that no
 * character is split.
 */
#include "cli_text.hpp"

#include <cstdint>

#include "platform/core/utf8.hpp"

namespace verdalin::ai_cli {
namespace {

constexpr std::size_t kStderrTailCharacters = 300;

bool isContinuation(char byte) { return (static_cast<std::uint8_t>(byte) & 0xC0) == 0x80; }

// `at` must be above 0, since it steps back before it looks; `last_characters` checks that.
std::size_t previousStart(std::string_view text, std::size_t at) {
  --at;
  while (at > 0 && isContinuation(text[at])) --at;
  return at;
}

}  // namespace

std::string_view last_characters(std::string_view text, std::size_t count) {
  std::size_t begin = text.size();
  for (std::size_t taken = 0; taken < count && begin > 0; ++taken) begin = previousStart(text, begin);
  return text.substr(begin);
}

std::string stderr_tail(std::string_view stderrBytes) {
  std::string text = platform::withReplacementCharacters(stderrBytes);
  // Copied into a string because a view would outlive the local `text`.
  return std::string(last_characters(net::trimWhiteSpace(text), kStderrTailCharacters));
}

}  // namespace verdalin::ai_cli
