#include "form_encoding.hpp"

namespace verdalin::net {

std::string formEncode(const QueryPairs& query) {
  auto encode = [](std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
      bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' ||
                  c == '-' || c == '.' || c == '_';
      if (kept) out += static_cast<char>(c);
      else if (c == ' ') out += '+';
      else out += {'%', kHex[c >> 4], kHex[c & 0x0F]};
    }
    return out;
  };
  std::string out;
  for (const auto& [name, value] : query) {
    if (!out.empty()) out += '&';
    out += encode(name) + "=" + encode(value);
  }
  return out;
}

}  // namespace verdalin::net
