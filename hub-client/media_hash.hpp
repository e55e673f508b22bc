#pragma once
#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/error_kind.hpp"

struct evp_md_ctx_st;

namespace verdalin::hub_client {

inline const std::string kMediaUnreadable = errorText(platform::ErrorKind::File, "the media file cannot be read");

/// A running SHA-256 over bytes fed in pieces.
class Sha256 {
 public:
  Sha256();
  void add(std::string_view bytes);
  /// The digest of everything fed so far, as 64 lower-case digits; feeding may go on.
  std::string hexDigest() const;

 private:
  struct Free {
    void operator()(evp_md_ctx_st* context) const;
  };
  std::unique_ptr<evp_md_ctx_st, Free> context_;
};

/// The SHA-256 of an open file from its first byte to its end, read in pieces of
/// 65,536 bytes; "file: the media file cannot be read" when a read fails.
std::expected<std::string, std::string> hash_media_file(int fd);

}  // namespace verdalin::hub_client
