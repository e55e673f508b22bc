/*
 * Converts between raw bytes and padded Base64 with OpenSSL's block functions. decodeBase64
 * refuses bad lengths and foreign characters first, then passes the text to decodeCheckedBase64,
 * which sizes the output and drops the padding.
 */
#include "base64.hpp"

#include <openssl/evp.h>

namespace verdalin::platform {

std::string encodeBase64(std::string_view bytes) {
  // Four symbols for each started group of three bytes, plus one for the NUL that EVP_EncodeBlock
  // appends: 4 bytes reserve 4 * 2 + 1 = 9, cut to 8 below.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(written));
  return out;
}

std::expected<Bytes, std::string> decodeBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::unexpected("invalid base64 length");
  for (char c : text)
    if (base64Value(c) < 0 && c != '=') return std::unexpected("invalid base64 character");
  return decodeCheckedBase64(text);
}

std::expected<Bytes, std::string> decodeCheckedBase64(std::string_view text) {
  Bytes out(text.size() / 4 * 3);
  int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  if (written < 0) return std::unexpected("invalid base64");
  // EVP_DecodeBlock counts padding as zero bytes; drop them.
  std::size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
  out.resize(static_cast<std::size_t>(written) - padding);
  return out;
}

}  // namespace verdalin::platform
