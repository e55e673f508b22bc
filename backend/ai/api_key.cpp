#include "api_key.hpp"

#include "backend/net/unicode_text.hpp"

namespace verdalin::ai {
namespace {

bool isControl(char32_t point) { return point <= 0x1F || (point >= 0x7F && point <= 0x9F); }

std::unexpected<std::string> invalid() { return std::unexpected(std::string(kInvalidApiKey)); }

}  // namespace

std::expected<std::string, std::string> checkedApiKey(std::string_view key) {
  // Trimming needs whole characters, so the text is read as characters throughout.
  std::size_t begin = 0;
  std::size_t end = 0;
  bool inside = false;
  for (std::size_t at = 0; at < key.size();) {
    auto character = net::charAt(key, at);
    if (!character) return invalid();
    if (!net::isWhiteSpace(character->point)) {
      if (!inside) begin = at;
      inside = true;
      end = at + character->length;
    }
    at += character->length;
  }
  auto trimmed = key.substr(begin, end - begin);
  if (trimmed.empty() || trimmed.size() > kMaxApiKeyBytes) return invalid();
  for (std::size_t at = 0; at < trimmed.size();) {
    auto character = net::charAt(trimmed, at);
    if (net::isWhiteSpace(character->point) || isControl(character->point)) return invalid();
    at += character->length;
  }
  return std::string(trimmed);
}

}  // namespace verdalin::ai
