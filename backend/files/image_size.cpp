/*
 * Finds an image's dimensions by trying one reader per format on the raw bytes, without decoding
 * pixels. Each reader checks its own signature, then the bounds of the fields it needs, and passes
 * the numbers to sized, which refuses zero. HeaderBytes does the bounds checks and the byte order;
 * its integer reads are unchecked, so has must cover them first.
 */
#include "image_size.hpp"

#include <cstdlib>

namespace verdalin::files {
namespace {

/// Reads fixed-width integers at offsets, refusing reads past the end.
class HeaderBytes {
 public:
  explicit HeaderBytes(std::string_view bytes) : bytes_(bytes) {}

  // Written as a subtraction because offset + count could wrap around. With 10 bytes, has(8, 4)
  // compares 4 with 10 - 8 = 2 and refuses.
  bool has(std::size_t offset, std::size_t count) const { return offset <= bytes_.size() && count <= bytes_.size() - offset; }
  bool matches(std::size_t offset, std::string_view text) const {
    return has(offset, text.size()) && bytes_.substr(offset, text.size()) == text;
  }
  // Without the cast, a signed char of 0xFF would widen to 0xFFFFFFFF and spoil the shifts and
  // ORs.
  std::uint32_t byte(std::size_t offset) const { return static_cast<unsigned char>(bytes_[offset]); }
  std::uint32_t big16(std::size_t at) const { return byte(at) << 8 | byte(at + 1); }
  std::uint32_t big32(std::size_t at) const { return big16(at) << 16 | big16(at + 2); }
  std::uint32_t little16(std::size_t at) const { return byte(at) | byte(at + 1) << 8; }
  std::uint32_t little24(std::size_t at) const { return little16(at) | byte(at + 2) << 16; }
  std::uint32_t little32(std::size_t at) const { return little16(at) | little16(at + 2) << 16; }

 private:
  std::string_view bytes_;
};

std::optional<ImageSize> sized(std::uint32_t width, std::uint32_t height) {
  if (width == 0 || height == 0) return std::nullopt;
  return ImageSize{width, height};
}

std::optional<ImageSize> png(const HeaderBytes& in) {
  if (!in.matches(0, "\x89PNG\r\n\x1a\n") || !in.matches(12, "IHDR") || !in.has(16, 8)) return std::nullopt;
  return sized(in.big32(16), in.big32(20));
}

std::optional<ImageSize> gif(const HeaderBytes& in) {
  if (!(in.matches(0, "GIF87a") || in.matches(0, "GIF89a")) || !in.has(6, 4)) return std::nullopt;
  return sized(in.little16(6), in.little16(8));
}

std::optional<ImageSize> bmp(const HeaderBytes& in) {
  if (!in.matches(0, "BM") || !in.has(14, 4)) return std::nullopt;
  constexpr std::uint32_t kCoreHeaderSize = 12;
  if (in.little32(14) == kCoreHeaderSize) {
    if (!in.has(18, 4)) return std::nullopt;
    return sized(in.little16(18), in.little16(20));
  }
  if (!in.has(18, 8)) return std::nullopt;
  // A negative height marks rows stored top-down.
  auto height = static_cast<std::int32_t>(in.little32(22));
  // Widened to 64 bits first, since the absolute value of the lowest 32-bit integer does not fit
  // in 32 signed bits. A stored 0xFFFFFF9C is -100 and gives 100.
  return sized(in.little32(18), static_cast<std::uint32_t>(std::abs(static_cast<std::int64_t>(height))));
}

std::optional<ImageSize> webp(const HeaderBytes& in) {
  if (!in.matches(0, "RIFF") || !in.matches(8, "WEBP")) return std::nullopt;
  // The upper two bits of both fields hold a scale, so the mask keeps the 14 bits of size.
  if (in.matches(12, "VP8 ") && in.matches(23, "\x9d\x01\x2a") && in.has(26, 4))
    return sized(in.little16(26) & 0x3FFF, in.little16(28) & 0x3FFF);
  if (in.matches(12, "VP8L") && in.matches(20, "\x2f") && in.has(21, 4)) {
    // Both sizes are stored less one, in 14 bits each: 100 x 50 is 99 | 49 << 14 = 802915, which
    // unpacks to 99 + 1 and 49 + 1.
    std::uint32_t bits = in.little32(21);
    return sized((bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1);
  }
  if (in.matches(12, "VP8X") && in.has(24, 6)) return sized(in.little24(24) + 1, in.little24(27) + 1);
  return std::nullopt;
}

std::optional<ImageSize> jpeg(const HeaderBytes& in) {
  if (!in.matches(0, "\xff\xd8")) return std::nullopt;
  std::size_t at = 2;
  while (in.has(at, 2)) {
    if (in.byte(at) != 0xFF) return std::nullopt;
    std::uint32_t marker = in.byte(at + 1);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    bool standalone = marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
    if (standalone) {
      at += 2;
      continue;
    }
    if (!in.has(at + 2, 2)) return std::nullopt;
    // C4, C8 and CC lie within the range of frame headers but do not start a frame.
    bool frameHeader = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frameHeader) {
      if (!in.has(at + 5, 4)) return std::nullopt;
      return sized(in.big16(at + 7), in.big16(at + 5));
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;
    // The length counts its own two bytes but not the marker: a segment at 2 with length 16 leads
    // to 20. Even a length of 0 moves on by 2, so the loop ends.
    at += 2 + in.big16(at + 2);
  }
  return std::nullopt;
}

std::optional<ImageSize> tiff(const HeaderBytes& in) {
  bool little = in.matches(0, std::string_view("II*\0", 4));
  if (!little && !in.matches(0, std::string_view("MM\0*", 4))) return std::nullopt;
  auto u16 = [&](std::size_t at) { return little ? in.little16(at) : in.big16(at); };
  auto u32 = [&](std::size_t at) { return little ? in.little32(at) : in.big32(at); };
  if (!in.has(4, 4)) return std::nullopt;
  std::size_t directory = u32(4);
  if (!in.has(directory, 2)) return std::nullopt;
  constexpr std::uint32_t kWidthTag = 256, kHeightTag = 257, kShort = 3, kLong = 4;
  std::uint32_t width = 0, height = 0;
  std::uint32_t entries = u16(directory);
  for (std::uint32_t i = 0; i < entries; ++i) {
    std::size_t entry = directory + 2 + 12 * static_cast<std::size_t>(i);
    if (!in.has(entry, 12)) return std::nullopt;
    std::uint32_t tag = u16(entry), type = u16(entry + 2);
    if (tag != kWidthTag && tag != kHeightTag) continue;
    // A SHORT sits in the first two bytes of the four-byte value field. Big-endian 640 is 02 80 00
    // 00, which read as a LONG would be 41943040. Other types give 0, which sized refuses.
    std::uint32_t value = type == kShort ? u16(entry + 8) : type == kLong ? u32(entry + 8) : 0;
    (tag == kWidthTag ? width : height) = value;
  }
  return sized(width, height);
}

}  // namespace

std::optional<ImageSize> readImageSize(std::string_view content) {
  HeaderBytes in(content);
  for (auto reader : {png, jpeg, gif, webp, bmp, tiff})
    if (auto size = reader(in)) return size;
  return std::nullopt;
}

}  // namespace verdalin::files
