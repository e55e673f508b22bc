#include "loopback_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace verdalin::platform {
namespace {

using Clock = std::chrono::steady_clock;

thread_local bool closeRequested = false;

/// Starts a thread for each connection until `limit` are running; later connections
/// wait for one of them. Threads stay for the next connection until shutdown.
class GrowingPool final : public httplib::TaskQueue {
 public:
  explicit GrowingPool(std::size_t limit) : limit_(limit) {}

  void enqueue(std::function<void()> job) override {
    std::lock_guard guard(lock_);
    jobs_.push_back(std::move(job));
    if (jobs_.size() > idle_ && threads_.size() < limit_) {
      try {
        threads_.emplace_back([this] { work(); });
        return;
      } catch (const std::system_error&) {
        // The system has no thread to give: the connection waits for a running one.
      }
    }
    wake_.notify_one();
  }

  void shutdown() override {
    {
      std::lock_guard guard(lock_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_) thread.join();
  }

 private:
  void work() {
    std::unique_lock guard(lock_);
    for (;;) {
      ++idle_;
      wake_.wait(guard, [this] { return !jobs_.empty() || stopping_; });
      --idle_;
      if (jobs_.empty()) return;
      auto job = std::move(jobs_.front());
      jobs_.pop_front();
      guard.unlock();
      job();
      guard.lock();
    }
  }

  std::size_t limit_;
  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  std::size_t idle_ = 0;
  bool stopping_ = false;
};

int millisecondsUntil(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, std::numeric_limits<int>::max()));
}

/// Waits until the socket can be read (or written), at most `milliseconds`.
bool waitFor(int sock, short events, int milliseconds) {
  pollfd entry{sock, events, 0};
  for (;;) {
    int ready = ::poll(&entry, 1, milliseconds);
    if (ready >= 0) return ready > 0;
    if (errno != EINTR) return false;
  }
}

void addressOf(const sockaddr_storage& address, std::string& ip, int& port) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    port = ntohs(v4.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    port = ntohs(v6.sin6_port);
  }
  ip = text;
}

/// One connection as the library reads and writes it, with the limits of one request
/// at a time: its headers must end within a time and a number of bytes, and its body
/// within a time after them. A read past a limit fails, which ends the connection.
class RequestStream final : public httplib::Stream {
 public:
  RequestStream(int sock, const ConnectionLimits& limits, std::chrono::seconds writeTimeout)
      : sock_(sock), limits_(limits), writeTimeout_(writeTimeout) {}

  /// Waits up to `idle` for the next request to begin.
  bool awaitRequest(std::chrono::seconds idle) {
    return start_ < end_ || waitFor(sock_, POLLIN, static_cast<int>(idle.count() * 1000));
  }

  void beginRequest() {
    deadline_ = Clock::now() + limits_.headerTime;
    headerBytes_ = 0;
    headerEndMatched_ = 0;
    inHeaders_ = true;
  }

  /// Whether a limit ended the request.
  bool overLimit() const { return overLimit_; }

  bool is_readable() const override { return start_ < end_ || waitFor(sock_, POLLIN, millisecondsUntil(deadline_)); }

  bool is_writable() const override {
    return waitFor(sock_, POLLOUT, static_cast<int>(std::chrono::milliseconds(writeTimeout_).count()));
  }

  ssize_t read(char* ptr, size_t size) override {
    if (overLimit_) return -1;
    if (start_ == end_) {
      if (!waitFor(sock_, POLLIN, millisecondsUntil(deadline_))) return fail();
      ssize_t got;
      do got = ::recv(sock_, buffer_, sizeof buffer_, 0);
      while (got < 0 && errno == EINTR);
      if (got <= 0) return got;
      start_ = 0;
      end_ = static_cast<std::size_t>(got);
    }
    std::size_t count = std::min(size, end_ - start_);
    if (inHeaders_) {
      if (headerBytes_ >= limits_.headerBytes) return fail();
      count = std::min(count, limits_.headerBytes - headerBytes_);
      count = headerPart(count);
    }
    std::memcpy(ptr, buffer_ + start_, count);
    start_ += count;
    return static_cast<ssize_t>(count);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    ssize_t sent;
    do sent = ::send(sock_, ptr, size, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    return sent;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) addressOf(address, ip, port);
  }

  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) addressOf(address, ip, port);
  }

  socket_t socket() const override { return sock_; }

 private:
  ssize_t fail() {
    overLimit_ = true;
    return -1;
  }

  /// Counts `count` buffered bytes as header bytes, stopping after the blank line
  /// that ends the headers; from there on the body's time runs.
  std::size_t headerPart(std::size_t count) {
    static constexpr char kHeaderEnd[] = "\r\n\r\n";
    for (std::size_t i = 0; i < count; ++i) {
      char byte = buffer_[start_ + i];
      headerEndMatched_ = byte == kHeaderEnd[headerEndMatched_] ? headerEndMatched_ + 1 : (byte == '\r' ? 1 : 0);
      if (headerEndMatched_ == 4) {
        inHeaders_ = false;
        deadline_ = Clock::now() + limits_.bodyTime;
        headerBytes_ += i + 1;
        return i + 1;
      }
    }
    headerBytes_ += count;
    return count;
  }

  int sock_;
  const ConnectionLimits& limits_;
  std::chrono::seconds writeTimeout_;
  char buffer_[16 * 1024];
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  Clock::time_point deadline_ = Clock::now();
  std::size_t headerBytes_ = 0;
  std::size_t headerEndMatched_ = 0;
  bool inHeaders_ = true;
  bool overLimit_ = false;
};

/// Sends the end of the answer, then drops what the peer still sends for `linger`
/// or until it closes, and closes.
void closeGracefully(int sock, std::chrono::milliseconds linger) {
  ::shutdown(sock, SHUT_WR);
  auto until = Clock::now() + linger;
  char dropped[16 * 1024];
  while (waitFor(sock, POLLIN, millisecondsUntil(until))) {
    ssize_t got = ::recv(sock, dropped, sizeof dropped, 0);
    if (got == 0 || (got < 0 && errno != EINTR)) break;
  }
  ::close(sock);
}

}  // namespace

LoopbackServer::LoopbackServer(ConnectionLimits limits) : limits_(limits) {
  new_task_queue = [threads = limits_.threads] { return new GrowingPool(threads); };
}

void LoopbackServer::closeAfterAnswer(httplib::Response& response) {
  // Without it the peer would send its next request on a connection that is going away.
  response.set_header("Connection", "close");
  closeRequested = true;
}

int LoopbackServer::bindLoopback(std::uint16_t port) {
  int bound = port == 0 ? bind_to_any_port("127.0.0.1") : (bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound <= 0 || ::listen(svr_sock_, SOMAXCONN) != 0) return -1;
  return bound;
}

bool LoopbackServer::process_and_close_socket(socket_t sock) {
  RequestStream stream(sock, limits_, std::chrono::seconds(write_timeout_sec_));
  bool served = false;
  for (auto left = keep_alive_max_count_; left > 0 && svr_sock_ != INVALID_SOCKET; --left) {
    if (!stream.awaitRequest(std::chrono::seconds(keep_alive_timeout_sec_))) break;
    stream.beginRequest();
    closeRequested = false;
    bool closed = false;
    served = process_request(stream, left == 1, closed, nullptr);
    if (!served || closed || closeRequested || stream.overLimit()) break;
  }
  closeGracefully(sock, limits_.linger);
  return served;
}

}  // namespace verdalin::platform
