#include "serve_security.hpp"

#include <openssl/crypto.h>

#include <charconv>

namespace verdalin::platform {
namespace {

constexpr Refusal kForbidden{403, "forbidden"};

/// Methods for which the HTTP library reads a body, until the peer closes when no length is given.
bool methodWithBody(std::string_view method) {
  return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE" || method == "PRI";
}

}  // namespace

ServeGuard::ServeGuard(std::uint16_t port, std::string token) : port_(port), token_(std::move(token)) {}

bool ServeGuard::originAllowed(std::string_view host, std::string_view origin) const {
  auto port = std::to_string(port_);
  bool hostOk = host == "127.0.0.1:" + port || host == "localhost:" + port;
  bool originOk = origin.empty() || origin == "http://127.0.0.1:" + port || origin == "http://localhost:" + port;
  return hostOk && originOk;
}

bool ServeGuard::tokenAllowed(std::string_view authorization) const {
  constexpr std::string_view scheme = "Bearer ";
  return authorization.starts_with(scheme) && tokenMatches(authorization.substr(scheme.size()));
}

bool ServeGuard::tokenMatches(std::string_view given) const {
  // Constant-time compare: the token is the only secret between page and back end.
  return !token_.empty() && given.size() == token_.size() &&
         CRYPTO_memcmp(given.data(), token_.data(), token_.size()) == 0;
}

std::optional<Refusal> ServeGuard::refusal(const RequestHead& head) const {
  if (!originAllowed(head.host, head.origin)) return kForbidden;
  bool carriesBody = head.transferEncoding || (!head.contentLength.empty() && head.contentLength != "0") ||
                     (methodWithBody(head.method) && head.contentLength.empty());
  bool call = head.path.starts_with("/ipc/") || head.path.starts_with("/test/");
  if ((call || carriesBody) && !tokenAllowed(head.authorization)) return kForbidden;
  if (head.path == "/asset" && !tokenMatches(head.tokenParameter)) return kForbidden;
  // The library would read a chunked body, or one without a length, without any bound.
  if (head.transferEncoding || (methodWithBody(head.method) && head.contentLength.empty()))
    return Refusal{411, "a body needs a Content-Length"};
  if (head.contentLength.empty()) return std::nullopt;
  std::uint64_t length = 0;
  auto [end, error] = std::from_chars(head.contentLength.data(), head.contentLength.data() + head.contentLength.size(), length);
  if (error == std::errc::result_out_of_range || (error == std::errc() && length > kMaxBodyBytes))
    return Refusal{413, "the body is too large"};
  if (error != std::errc() || end != head.contentLength.data() + head.contentLength.size())
    return Refusal{400, "the Content-Length is not a number"};
  return std::nullopt;
}

}  // namespace verdalin::platform
