#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace verdalin::platform {

/// Request bodies above this are refused before they are read. The largest the page
/// sends are files it writes through the channel (a GEDCOM export of 100,000 persons
/// is some tens of megabytes) and the batches of a large import (parts of at most
/// 4 MiB of row text, which a batch carries a few times over, escaped).
inline constexpr std::uint64_t kMaxBodyBytes = 256ull * 1024 * 1024;

/// What serve mode sees of a request before its body: its line and headers.
struct RequestHead {
  std::string_view method;
  std::string_view path;
  std::string_view host;
  std::string_view origin;
  /// The whole header: "Bearer TOKEN".
  std::string_view authorization;
  /// The address's `token` parameter, which /asset takes in place of the header.
  std::string_view tokenParameter;
  /// Empty when the header is absent.
  std::string_view contentLength;
  bool transferEncoding = false;
};

struct Refusal {
  int status;
  std::string_view text;
};

/// The checks every serve-mode request passes: the Host must be this server (so a
/// foreign page cannot reach it through DNS rebinding), an Origin, when sent, must be
/// this server's, and calls must carry the per-run token.
class ServeGuard {
 public:
  ServeGuard(std::uint16_t port, std::string token);

  bool originAllowed(std::string_view host, std::string_view origin) const;
  /// `authorization` is the whole header: "Bearer TOKEN".
  bool tokenAllowed(std::string_view authorization) const;

  /// Why a request is refused, judged before any of its body is read; nothing when it
  /// may go on. Calls, test hooks, files at /asset and every request that carries a
  /// body need the token; a body needs a length within `kMaxBodyBytes`.
  std::optional<Refusal> refusal(const RequestHead& head) const;

 private:
  bool tokenMatches(std::string_view given) const;

  std::uint16_t port_;
  std::string token_;
};

}  // namespace verdalin::platform
