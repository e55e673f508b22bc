#pragma once
// Test support: an HTTPS server on 127.0.0.1 with a certificate of the test authority, on
// which a test builds the stand-in of a fixed outside host. Routes are added to `server()`
// before `start()`; the server stops when the stand-in is destroyed, so it is declared
// after everything its handlers use.
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

#include "backend/net/test_authority.hpp"

namespace verdalin::net {

class TlsStandIn {
 public:
  explicit TlsStandIn(const TestAuthority& authority) : server_(authority.server.get(), authority.serverKey.get()) {}
  TlsStandIn(const TlsStandIn&) = delete;
  TlsStandIn& operator=(const TlsStandIn&) = delete;
  ~TlsStandIn() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }

  httplib::SSLServer& server() { return server_; }

  void start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::SSLServer server_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace verdalin::net
