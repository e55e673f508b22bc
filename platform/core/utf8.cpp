#include "utf8.hpp"

#include <cstdint>
#include <cstring>

#include "json.hpp"

namespace verdalin::platform {

bool isValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    // Long runs of ASCII, most of every text, are passed eight bytes at a time.
    for (std::uint64_t word; i + 8 <= bytes.size(); i += 8) {
      std::memcpy(&word, bytes.data() + i, 8);
      if (word & 0x8080808080808080ull) break;
    }
    if (i == bytes.size()) break;
    auto byte = static_cast<std::uint8_t>(bytes[i]);
    std::size_t extra;
    std::uint32_t min;
    std::uint32_t point;
    if (byte < 0x80) { ++i; continue; }
    if ((byte & 0xE0) == 0xC0) { extra = 1; min = 0x80; point = byte & 0x1F; }
    else if ((byte & 0xF0) == 0xE0) { extra = 2; min = 0x800; point = byte & 0x0F; }
    else if ((byte & 0xF8) == 0xF0) { extra = 3; min = 0x10000; point = byte & 0x07; }
    else return false;
    if (i + extra >= bytes.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      auto next = static_cast<std::uint8_t>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      point = (point << 6) | (next & 0x3F);
    }
    if (point < min || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

std::string withReplacementCharacters(std::string_view bytes) {
  if (isValidUtf8(bytes)) return std::string(bytes);
  // The JSON writer already knows how to replace what is not UTF-8; reading its output back gives the text.
  return Json::parse(Json(bytes).dump(-1, ' ', false, Json::error_handler_t::replace)).get<std::string>();
}

}  // namespace verdalin::platform
