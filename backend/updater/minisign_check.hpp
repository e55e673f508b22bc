#pragma once
#include <expected>
#include <string>
#include <string_view>

namespace verdalin::updater {

/// What a good signature vouches for: the trusted comment, checked too.
struct SignedComment {
  std::string trustedComment;
};

/// Checks `file` against the text of a minisign signature file with the public key
/// (its Base64 line, or the whole key file): the Ed25519 signature of the file, or of
/// its BLAKE2b-512 hash in the prehashed form, and the global signature over the
/// trusted comment. The key id must match.
std::expected<SignedComment, std::string> verify_minisign(std::string_view file, std::string_view signatureText,
                                                          std::string_view publicKey);

/// The release a trusted comment names ("version:0.20.0" among its blank- or
/// tab-separated words), or empty when it names none.
std::string signed_version(std::string_view trustedComment);

}  // namespace verdalin::updater
