#include "minisign_check.hpp"

#include <sodium.h>

#include <array>
#include <vector>

#include "platform/core/base64.hpp"

namespace verdalin::updater {
namespace {

constexpr std::string_view kTrusted = "trusted comment: ";

std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> found;
  while (!text.empty()) {
    auto end = text.find('\n');
    auto line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    found.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return found;
}

/// The key's Base64 line: the only line of a bare key, the second of a key file.
std::string_view keyLine(std::string_view publicKey) {
  auto all = lines(publicKey);
  if (all.size() >= 2 && all[0].starts_with("untrusted comment:")) return all[1];
  return all.empty() ? std::string_view() : all[0];
}

}  // namespace

std::expected<SignedComment, std::string> verify_minisign(std::string_view file, std::string_view signatureText,
                                                          std::string_view publicKey) {
  if (sodium_init() < 0) return std::unexpected("the signature library could not be started");
  auto key = platform::decodeBase64(keyLine(publicKey));
  if (!key || key->size() != 42 || (*key)[0] != 'E' || (*key)[1] != 'd')
    return std::unexpected("the public key of this build is not a minisign key");
  auto all = lines(signatureText);
  if (all.size() < 4 || !all[2].starts_with(kTrusted)) return std::unexpected("the signature is not a minisign signature");
  auto signature = platform::decodeBase64(all[1]);
  auto global = platform::decodeBase64(all[3]);
  if (!signature || signature->size() != 74 || !global || global->size() != crypto_sign_BYTES)
    return std::unexpected("the signature is not a minisign signature");
  bool prehashed = (*signature)[0] == 'E' && (*signature)[1] == 'D';
  bool legacy = (*signature)[0] == 'E' && (*signature)[1] == 'd';
  if (!prehashed && !legacy) return std::unexpected("the signature uses an unknown algorithm");
  if (!std::equal(signature->begin() + 2, signature->begin() + 10, key->begin() + 2))
    return std::unexpected("the signature was made with another key than this build's");
  const unsigned char* publicBytes = key->data() + 10;
  const unsigned char* signatureBytes = signature->data() + 10;
  std::array<unsigned char, crypto_generichash_BYTES_MAX> hash{};
  const auto* message = reinterpret_cast<const unsigned char*>(file.data());
  auto messageSize = static_cast<unsigned long long>(file.size());
  if (prehashed) {
    crypto_generichash(hash.data(), hash.size(), message, messageSize, nullptr, 0);
    message = hash.data();
    messageSize = hash.size();
  }
  if (crypto_sign_verify_detached(signatureBytes, message, messageSize, publicBytes) != 0)
    return std::unexpected("the signature does not match the file");
  auto comment = all[2].substr(kTrusted.size());
  std::vector<unsigned char> globalMessage(signatureBytes, signatureBytes + crypto_sign_BYTES);
  globalMessage.insert(globalMessage.end(), comment.begin(), comment.end());
  if (crypto_sign_verify_detached(global->data(), globalMessage.data(), globalMessage.size(), publicBytes) != 0)
    return std::unexpected("the trusted comment of the signature has been changed");
  return SignedComment{std::string(comment)};
}

std::string signed_version(std::string_view trustedComment) {
  constexpr std::string_view kVersionWord = "version:";
  while (!trustedComment.empty()) {
    auto end = trustedComment.find_first_of(" \t");
    auto word = trustedComment.substr(0, end);
    if (word.starts_with(kVersionWord)) return std::string(word.substr(kVersionWord.size()));
    if (end == std::string_view::npos) break;
    trustedComment.remove_prefix(end + 1);
  }
  return {};
}

}  // namespace verdalin::updater
