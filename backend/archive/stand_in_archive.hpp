#pragma once
// Test support: a stand-in for the archive's API host, reached through the test route.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backend/net/tls_stand_in.hpp"

namespace verdalin::archive {

inline const std::string kSearch = "/1.1/records/search.json";
inline const std::string kShow = "/1.1/records/show.json";

/// What the stand-in saw of one request.
struct Seen {
  std::string method;
  std::string target;
  std::string userAgent;
};

/// The archive's API over TLS on 127.0.0.1. The query says how to answer: "status" sets
/// the status; "case" is redirect, latin1, slow, endless or size (a body of "bytes"
/// bytes, its first one invalid UTF-8 when "bad" is given). Otherwise it counts answers.
class StandInArchive {
 public:
  explicit StandInArchive(const net::TestAuthority& authority) : tls_(authority) {
    auto answer = [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(mutex_);
        seen_.push_back({req.method, req.target, req.get_header_value("User-Agent")});
      }
      auto kind = req.get_param_value("case");
      if (req.has_param("status")) res.status = std::stoi(req.get_param_value("status"));
      if (kind == "redirect") {
        res.status = 302;
        res.set_header("Location", "/1.1/records/show.json?followed=1");
        res.set_content("moved", "text/plain");
      } else if (kind == "latin1") {
        res.set_content("caf\xE9 ok", "text/plain");
      } else if (kind == "size") {
        auto size = std::stoul(req.get_param_value("bytes"));
        auto body = std::string(size, 'x');
        if (req.has_param("bad")) body[0] = '\xff';
        res.set_content(body, "application/json");
      } else if (kind == "slow") {
        res.set_chunked_content_provider("application/json", [this](std::size_t offset, httplib::DataSink& sink) {
          if (offset == 0) return sink.write("{\"partial\":", 11);
          for (int i = 0; i < 250 && !stopping_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
          sink.done();
          return true;
        });
      } else if (kind == "endless") {
        res.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
          static const std::string mebibyte(1 << 20, 'x');
          if (stopping_) return false;
          return sink.write(mebibyte.data(), mebibyte.size());
        });
      } else {
        res.set_content("{\"answer\":" + std::to_string(++count_) + "}", "application/json");
      }
    };
    tls_.server().Get(kSearch, answer);
    tls_.server().Get(kShow, answer);
    tls_.start();
  }
  ~StandInArchive() { stopping_ = true; }

  std::string address() const { return tls_.address(); }
  std::vector<Seen> seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  std::mutex mutex_;
  std::vector<Seen> seen_;
  std::atomic<int> count_{0};
  std::atomic<bool> stopping_{false};
  net::TlsStandIn tls_;  // last: it stops before what its handlers use goes
};

}  // namespace verdalin::archive
