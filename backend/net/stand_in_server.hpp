#pragma once
// Test support: a cpp-httplib server on 127.0.0.1 at a free port, serving on a thread of
// its own. Routes are added to `server()` before `start()`; the server stops when the
// stand-in is destroyed, so it is declared after everything its handlers use, and an
// owner whose handlers stall until the test ends releases them in its own destructor.
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>

namespace verdalin::net {

template <class Server>
class StandInServer {
 public:
  template <class... Args>
  explicit StandInServer(Args&&... args) : server_(std::forward<Args>(args)...) {}
  StandInServer(const StandInServer&) = delete;
  StandInServer& operator=(const StandInServer&) = delete;
  ~StandInServer() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }

  Server& server() { return server_; }

  /// Listens, and returns once the server takes connections.
  void start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  int port() const { return port_; }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  Server server_;
  int port_ = 0;
  std::thread thread_;
};

/// A plain HTTP stand-in.
using HttpStandIn = StandInServer<httplib::Server>;

}  // namespace verdalin::net
