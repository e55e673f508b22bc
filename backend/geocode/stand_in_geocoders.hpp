#pragma once
// Test support: one stand-in for both geocoder hosts, reached through the test route.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backend/net/tls_stand_in.hpp"

namespace verdalin::geocode {

inline const std::string kNominatimPath = "/search";
inline const std::string kPdokPath = "/locatieserver/v3/free";

/// What the stand-in saw of one request.
struct Seen {
  std::string target;
  std::string userAgent;
  std::chrono::steady_clock::time_point at;
};

/// Nominatim's and PDOK's search paths over TLS on 127.0.0.1. The query "q" says how to
/// answer: "status-N" answers status N; "size-N" a body of N bytes ("badsize-N": its first
/// byte invalid UTF-8); "latin1" a Latin-1 body; "redirect" a 302; "stall" nothing for
/// 20 s; "stall-body" a part of a body, then nothing. Any other query is answered with
/// the path and a count.
class StandInGeocoders {
 public:
  explicit StandInGeocoders(const net::TestAuthority& authority) : tls_(authority) {
    auto answer = [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(mutex_);
        seen_.push_back({req.target, req.get_header_value("User-Agent"), std::chrono::steady_clock::now()});
      }
      auto q = req.get_param_value("q");
      auto number = [&q](std::string_view prefix) { return std::stoul(q.substr(prefix.size())); };
      if (q.starts_with("status-")) {
        res.status = static_cast<int>(number("status-"));
        res.set_content("{\"refused\":true}", "application/json");
      } else if (q.starts_with("size-") || q.starts_with("badsize-")) {
        auto body = std::string(number(q.starts_with("size-") ? "size-" : "badsize-"), 'x');
        if (q.starts_with("bad")) body[0] = '\xff';
        res.set_content(body, "application/json");
      } else if (q == "latin1") {
        res.set_content("caf\xE9", "text/plain");
      } else if (q == "redirect") {
        res.status = 302;
        res.set_header("Location", kNominatimPath + "?q=followed");
        res.set_content("moved", "text/plain");
      } else if (q == "stall") {
        idle(std::chrono::seconds(20));
        res.set_content("late", "text/plain");
      } else if (q == "stall-body") {
        res.set_chunked_content_provider("application/json", [this](std::size_t offset, httplib::DataSink& sink) {
          if (offset == 0) return sink.write("[{", 2);
          idle(std::chrono::seconds(20));
          sink.done();
          return true;
        });
      } else {
        res.set_content("{\"path\":\"" + req.path + "\",\"n\":" + std::to_string(++count_) + "}", "application/json");
      }
    };
    tls_.server().Get(kNominatimPath, answer);
    tls_.server().Get(kPdokPath, answer);
    tls_.start();
  }
  ~StandInGeocoders() { stopping_ = true; }

  std::string address() const { return tls_.address(); }
  std::vector<Seen> seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  void idle(std::chrono::milliseconds span) {
    for (auto end = std::chrono::steady_clock::now() + span; !stopping_ && std::chrono::steady_clock::now() < end;)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  std::mutex mutex_;
  std::vector<Seen> seen_;
  std::atomic<int> count_{0};
  std::atomic<bool> stopping_{false};
  net::TlsStandIn tls_;  // last: it stops before what its handlers use goes
};

}  // namespace verdalin::geocode
