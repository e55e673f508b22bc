#pragma once
// Test support: a proxy on loopback that every proxy variable libcurl reads names while
// it lives (the variables are put back as they were after). It carries nothing: it notes
// each request and answers 502, so a request that went through it is told apart at once.
#include <atomic>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "stand_in_server.hpp"

namespace verdalin::net {

class StandInProxy {
 public:
  StandInProxy() {
    auto refuse = [this](const httplib::Request&, httplib::Response& res) {
      ++used_;
      res.status = 502;
      res.set_content("proxy", "text/plain");
    };
    http_.server().Get(".*", refuse);
    http_.server().Post(".*", refuse);
    http_.server().Put(".*", refuse);
    http_.server().Patch(".*", refuse);
    http_.server().Delete(".*", refuse);
    http_.start();
    std::string address = "http://" + http_.address();
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      set(name, address);
    for (const char* name : {"no_proxy", "NO_PROXY"}) set(name, std::nullopt);
  }
  ~StandInProxy() {
    for (const auto& [name, value] : saved_) value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
  }
  StandInProxy(const StandInProxy&) = delete;
  StandInProxy& operator=(const StandInProxy&) = delete;

  /// How many requests came through the proxy.
  int used() const { return used_; }

 private:
  void set(const char* name, const std::optional<std::string>& value) {
    const char* before = std::getenv(name);
    saved_.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
    value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
  }

  std::atomic<int> used_{0};
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
  HttpStandIn http_;  // last: it stops before what its handler uses goes
};

}  // namespace verdalin::net
