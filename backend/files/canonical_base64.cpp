#include "canonical_base64.hpp"

#include "platform/core/base64.hpp"

namespace verdalin::files {
namespace {

/// The 6-bit value of a symbol of the alphabet, or -1.
int symbolValue(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

std::string symbolAt(std::string_view text, std::size_t offset) {
  return std::to_string(static_cast<unsigned char>(text[offset])) + ", offset " + std::to_string(offset) + ".";
}

}  // namespace

std::expected<platform::Bytes, std::string> decodeCanonicalBase64(std::string_view text) {
  std::size_t symbols = text.find('=');
  if (symbols == std::string_view::npos) symbols = text.size();
  for (std::size_t i = 0; i < text.size(); ++i) {
    bool padding = i >= symbols && text[i] == '=';
    if (!padding && symbolValue(text[i]) < 0) return std::unexpected("Invalid symbol " + symbolAt(text, i));
    if (i >= symbols && !padding) return std::unexpected("Invalid symbol " + symbolAt(text, symbols));
  }
  std::size_t padding = text.size() - symbols;
  if (symbols % 4 == 1) return std::unexpected("Invalid input length: " + std::to_string(symbols));
  if (padding > 2 || text.size() % 4 != 0) return std::unexpected("Invalid padding");
  // The bits of the last symbol that carry no byte must be zero.
  int unusedBits = symbols % 4 == 2 ? 0x0F : symbols % 4 == 3 ? 0x03 : 0;
  if (unusedBits != 0 && (symbolValue(text[symbols - 1]) & unusedBits) != 0)
    return std::unexpected("Invalid last symbol " + symbolAt(text, symbols - 1));
  return platform::decodeBase64(text);
}

}  // namespace verdalin::files
