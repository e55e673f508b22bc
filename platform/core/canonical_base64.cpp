#include "canonical_base64.hpp"

#include "base64.hpp"

namespace verdalin::platform {
namespace {

std::string symbolAt(std::string_view text, std::size_t offset) {
  return std::to_string(static_cast<unsigned char>(text[offset])) + ", offset " + std::to_string(offset) + ".";
}

}  // namespace

std::expected<Bytes, std::string> decodeCanonicalBase64(std::string_view text) {
  std::size_t symbols = text.find('=');
  if (symbols == std::string_view::npos) symbols = text.size();
  for (std::size_t i = 0; i < symbols; ++i)
    if (base64Value(text[i]) < 0) return std::unexpected("Invalid symbol " + symbolAt(text, i));
  // After the first "=" only padding may follow; a symbol there counts as misplaced padding.
  for (std::size_t i = symbols; i < text.size(); ++i)
    if (text[i] != '=') return std::unexpected("Invalid symbol " + symbolAt(text, base64Value(text[i]) < 0 ? i : symbols));
  std::size_t padding = text.size() - symbols;
  if (symbols % 4 == 1) return std::unexpected("Invalid input length: " + std::to_string(symbols));
  if (padding > 2 || text.size() % 4 != 0) return std::unexpected("Invalid padding");
  // The bits of the last symbol that carry no byte must be zero.
  int unusedBits = symbols % 4 == 2 ? 0x0F : symbols % 4 == 3 ? 0x03 : 0;
  if (unusedBits != 0 && (base64Value(text[symbols - 1]) & unusedBits) != 0)
    return std::unexpected("Invalid last symbol " + symbolAt(text, symbols - 1));
  return decodeCheckedBase64(text);
}

}  // namespace verdalin::platform
