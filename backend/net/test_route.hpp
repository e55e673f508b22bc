#pragma once
#ifdef VERDALIN_TEST_BUILD
#include <mutex>
#include <string>
#include <string_view>

#include "curl_transfer.hpp"

namespace verdalin::net {

/// Sends requests meant for a fixed outside host on port 443 to a local stand-in,
/// trusting the certificate authority in a file, so tests can answer for the host.
class TestRoute {
 public:
  /// `hostAndPort` empty: the route is off.
  void set(std::string hostAndPort, std::string caFile);

  /// Points the handle's connection for `host` at the stand-in when the route is on.
  /// The list answered must outlive the transfer.
  CurlList apply(CURL* handle, std::string_view host) const;

 private:
  mutable std::mutex mutex_;
  std::string hostAndPort_;
  std::string caFile_;
};

/// A test route for one outside host named at run time: requests for other hosts go their own way.
class HostRoute {
 public:
  /// `hostAndPort` empty: the route is off.
  void set(std::string host, std::string hostAndPort, std::string caFile);

  /// Points the handle at the stand-in when the route is on and the request is for its host.
  CurlList apply(CURL* handle, std::string_view host) const;

 private:
  mutable std::mutex mutex_;
  std::string host_;
  TestRoute route_;
};

}  // namespace verdalin::net
#endif
