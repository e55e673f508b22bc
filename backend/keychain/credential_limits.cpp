#include "credential_limits.hpp"

#include <cstddef>

#include "credential_store.hpp"
#include "platform/core/error_kind.hpp"

namespace verdalin::keychain {

using platform::ErrorKind;
using platform::errorText;

namespace {

constexpr std::size_t kMaxUserBytes = 513;
constexpr std::size_t kMaxTargetBytes = 32767;
constexpr std::size_t kMaxSecretBlobBytes = 2560;

std::unexpected<std::string> tooLong(std::string_view attribute, std::size_t limit) {
  return std::unexpected(errorText(ErrorKind::Keychain, "Attribute '" + std::string(attribute) +
                                                            "' is longer than platform limit of " +
                                                            std::to_string(limit) + " chars"));
}

/// UTF-16 code units of UTF-8 text: one per character, two beyond U+FFFF (a 4-byte sequence).
std::size_t utf16Units(std::string_view text) {
  std::size_t units = 0;
  for (unsigned char byte : text) {
    if ((byte & 0xC0) != 0x80) ++units;
    if (byte >= 0xF0) ++units;
  }
  return units;
}

}  // namespace

std::expected<void, std::string> check_credential_account(std::string_view account) {
  // The target first: it is the longer name, so each limit is the one that refuses some account.
  if (account.size() + 1 + kCredentialService.size() > kMaxTargetBytes) return tooLong("target", kMaxTargetBytes);
  if (account.size() > kMaxUserBytes) return tooLong("user", kMaxUserBytes);
  return {};
}

std::expected<void, std::string> check_credential_secret(std::string_view secret) {
  if (2 * utf16Units(secret) > kMaxSecretBlobBytes) return tooLong("password encoded as UTF-16", kMaxSecretBlobBytes);
  return {};
}

}  // namespace verdalin::keychain
