#include "serve_security.hpp"

#include <openssl/crypto.h>

namespace verdalin::platform {

ServeGuard::ServeGuard(std::uint16_t port, std::string token) : port_(port), token_(std::move(token)) {}

bool ServeGuard::originAllowed(std::string_view host, std::string_view origin) const {
  auto port = std::to_string(port_);
  bool hostOk = host == "127.0.0.1:" + port || host == "localhost:" + port;
  bool originOk = origin.empty() || origin == "http://127.0.0.1:" + port || origin == "http://localhost:" + port;
  return hostOk && originOk;
}

bool ServeGuard::tokenAllowed(std::string_view authorization) const {
  constexpr std::string_view scheme = "Bearer ";
  if (token_.empty() || !authorization.starts_with(scheme)) return false;
  auto given = authorization.substr(scheme.size());
  // Constant-time compare: the token is the only secret between page and back end.
  return given.size() == token_.size() && CRYPTO_memcmp(given.data(), token_.data(), token_.size()) == 0;
}

}  // namespace verdalin::platform
