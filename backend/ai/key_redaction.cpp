#include "key_redaction.hpp"

#include <array>

#include "backend/net/unicode_text.hpp"
#include "unicode_classes.hpp"

namespace verdalin::ai {
namespace {

constexpr std::string_view kRedacted = "[redacted]";
// How OpenAI and Anthropic secret keys begin, then how Google API keys begin.
constexpr std::array<std::string_view, 2> kKeyPrefixes{"sk-", "AIza"};

void replaceEvery(std::string& text, std::string_view key) {
  for (auto at = text.find(key); at != std::string::npos; at = text.find(key, at + kRedacted.size()))
    text.replace(at, key.size(), kRedacted);
}

/// Where a key-like word that starts at `from` ends: at white space, a quote, a comma or a semicolon.
std::size_t wordEnd(std::string_view text, std::size_t from) {
  while (from < text.size()) {
    auto character = net::charAt(text, from);
    if (!character) {
      ++from;
      continue;
    }
    auto point = character->point;
    if (net::isWhiteSpace(point) || point == '"' || point == '\'' || point == ',' || point == ';') return from;
    from += character->length;
  }
  return from;
}

void redactWordsStartingWith(std::string& text, std::string_view prefix) {
  for (auto at = text.find(prefix); at != std::string::npos;) {
    auto before = net::charBefore(text, at);
    if (before && isAlphanumeric(before->point)) {
      at = text.find(prefix, at + prefix.size());
      continue;
    }
    auto end = wordEnd(text, at + prefix.size());
    text.replace(at, end - at, kRedacted);
    at = text.find(prefix, at + kRedacted.size());
  }
}

}  // namespace

std::string redact_ai_keys(std::string_view text, std::optional<std::string_view> key) {
  std::string out(text);
  if (key && !key->empty()) replaceEvery(out, *key);
  for (auto prefix : kKeyPrefixes) redactWordsStartingWith(out, prefix);
  return out;
}

}  // namespace verdalin::ai
