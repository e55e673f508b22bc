#pragma once
#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace verdalin::platform {

/// Bounds on what one peer may make the server wait for or hold.
struct ConnectionLimits {
  /// Connections served at once, each on a thread of its own; more wait for a free one.
  std::size_t threads = 256;
  /// From a request's first byte to the end of its headers.
  std::chrono::milliseconds headerTime{10'000};
  /// From the end of the headers to the end of the body.
  std::chrono::milliseconds bodyTime{60'000};
  /// The request line and headers together.
  std::size_t headerBytes = 64 * 1024;
  /// When a connection ends, how long what the peer still sends (the unread body of a
  /// refused request, say) is read and dropped: closing with unread bytes would reset
  /// the connection, and the peer could lose the last answer.
  std::chrono::milliseconds linger{2'000};
};

/// cpp-httplib's server with its connection handling replaced, so that slow or idle
/// peers cannot hold up others: the library's own reads time out per read only, so a
/// peer that trickles a byte at a time keeps a worker forever, and a request line
/// without an end is read whole into memory. Here every request must arrive within
/// the limits, and each connection has a thread of its own.
class LoopbackServer : public httplib::Server {
 public:
  explicit LoopbackServer(ConnectionLimits limits = {});

  /// Listens on 127.0.0.1 at `port`, or at any free port when it is 0, with a queue
  /// of connections not yet taken that holds bursts: the library's holds five, and
  /// the next peers' connections would wait for the system to try again a second later.
  /// Answers the port, or -1.
  int bindLoopback(std::uint16_t port);

  /// Ends the connection once `response` is sent, leaving the request's body unread,
  /// and tells the peer so. Handlers call it on the thread that serves the request.
  static void closeAfterAnswer(httplib::Response& response);

 private:
  bool process_and_close_socket(socket_t sock) override;

  ConnectionLimits limits_;
};

}  // namespace verdalin::platform
