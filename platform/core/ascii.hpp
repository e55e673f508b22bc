#pragma once
#include <string>
#include <string_view>

namespace verdalin::platform {

/// Lower case for A to Z only, whatever the locale: for names we compare with
/// fixed lists (folders, extensions), where other bytes must stay as they are.
inline std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace verdalin::platform
