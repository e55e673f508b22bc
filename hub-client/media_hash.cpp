/*
 * Computes SHA-256 through OpenSSL, either over pieces as they arrive or over an open file, which
 * hash_media_file reads into the same Sha256 class. A failing OpenSSL call ends in fatalError,
 * while a failed file read goes back to the caller as an error.
 */
#include "media_hash.hpp"

#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "media_checks.hpp"
#include "platform/core/fatal.hpp"

namespace verdalin::hub_client {
namespace {

constexpr std::size_t kReadPiece = 64 * 1024;

}  // namespace

void Sha256::Free::operator()(evp_md_ctx_st* context) const { EVP_MD_CTX_free(context); }

Sha256::Sha256() : context_(EVP_MD_CTX_new()) {
  if (!context_ || EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) != 1)
    platform::fatalError("SHA-256 is not available");
}

void Sha256::add(std::string_view bytes) {
  if (EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size()) != 1) platform::fatalError("SHA-256 failed");
}

std::string Sha256::hexDigest() const {
  // Finalizing ends a context, so it is done on a copy; context_ keeps its state and add may
  // follow.
  std::unique_ptr<evp_md_ctx_st, Free> copy(EVP_MD_CTX_new());
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!copy || EVP_MD_CTX_copy_ex(copy.get(), context_.get()) != 1 ||
      EVP_DigestFinal_ex(copy.get(), digest, &length) != 1)
    platform::fatalError("SHA-256 failed");
  return hex_lower(std::span<const unsigned char>(digest, length));
}

std::expected<std::string, std::string> hash_media_file(int fd) {
  Sha256 hash;
  std::vector<char> buffer(kReadPiece);
  // pread takes its own offset, so the descriptor's file position neither matters nor moves.
  for (off_t at = 0;;) {
    auto got = ::pread(fd, buffer.data(), buffer.size(), at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::unexpected(std::string(kMediaUnreadable));
    if (got == 0) return hash.hexDigest();
    hash.add(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    at += got;
  }
}

}  // namespace verdalin::hub_client
