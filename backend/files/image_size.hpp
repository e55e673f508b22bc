#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace verdalin::files {

struct ImageSize {
  std::uint32_t width;
  std::uint32_t height;
};

/// Width and height from the header of PNG, JPEG, GIF, WebP, BMP or TIFF content;
/// nothing for other content or a header that is cut short or damaged.
std::optional<ImageSize> readImageSize(std::string_view content);

}  // namespace verdalin::files
