#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace verdalin::platform {

/// The checks every serve-mode request passes: the Host must be this server (so a
/// foreign page cannot reach it through DNS rebinding), an Origin, when sent, must be
/// this server's, and calls must carry the per-run token.
class ServeGuard {
 public:
  ServeGuard(std::uint16_t port, std::string token);

  bool originAllowed(std::string_view host, std::string_view origin) const;
  /// `authorization` is the whole header: "Bearer TOKEN".
  bool tokenAllowed(std::string_view authorization) const;

 private:
  std::uint16_t port_;
  std::string token_;
};

}  // namespace verdalin::platform
