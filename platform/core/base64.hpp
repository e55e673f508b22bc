#pragma once
#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "command_answer.hpp"

namespace verdalin::platform {

/// The 6-bit value of each byte as a symbol of the standard alphabet; -1 for any
/// other byte. A table: files of tens of megabytes are checked symbol by symbol.
inline constexpr std::array<std::int8_t, 256> kBase64Values = [] {
  std::array<std::int8_t, 256> values{};
  values.fill(-1);
  constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < kAlphabet.size(); ++i)
    values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  return values;
}();

inline int base64Value(char symbol) { return kBase64Values[static_cast<unsigned char>(symbol)]; }

/// Standard Base64 with padding.
std::string encodeBase64(std::string_view bytes);
inline std::string encodeBase64(const Bytes& bytes) {
  return encodeBase64(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

/// Decodes standard Base64; padding is required, white space is not allowed.
std::expected<Bytes, std::string> decodeBase64(std::string_view text);

/// Decodes Base64 whose length, symbols and padding the caller has checked already
/// as strictly as decodeBase64 does: a file of tens of megabytes is not checked twice.
std::expected<Bytes, std::string> decodeCheckedBase64(std::string_view text);

}  // namespace verdalin::platform
