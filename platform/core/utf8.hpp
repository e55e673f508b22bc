#pragma once
#include <string>
#include <string_view>

namespace verdalin::platform {

/// True when the bytes are well-formed UTF-8 (no overlongs, surrogates or values past U+10FFFF).
bool isValidUtf8(std::string_view bytes);

/// The bytes as text: valid UTF-8 stays as it is, every ill-formed part becomes U+FFFD.
std::string withReplacementCharacters(std::string_view bytes);

}  // namespace verdalin::platform
