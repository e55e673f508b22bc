#pragma once
// Test support: a stand-in for the online tile service, reached through the test route.
// The TileJSON and every tile answer as the test sets them; it counts what was asked.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "backend/net/tls_stand_in.hpp"
#include "tile_source.hpp"

namespace verdalin::online_tiles {

struct StandInAnswer {
  int status = 200;
  std::string body;
  bool stall = false;  // the head, then nothing until the test ends
};

inline std::string tileJsonOf(const std::string& version) {
  return R"({"tiles":[")" + std::string(online_tiles_base()) + "/planet/" + version + R"(/{z}/{x}/{y}.pbf"],"maxzoom":14})";
}

class StandInTileService {
 public:
  explicit StandInTileService(const net::TestAuthority& authority) : tls_(authority) {
    tls_.server().Get(R"(/planet(/.*)?)", [this](const httplib::Request& req, httplib::Response& res) {
      StandInAnswer found;
      {
        std::lock_guard lock(mutex_);
        ++asked_[req.path];
        auto answer = answers_.find(req.path);
        if (answer == answers_.end()) {
          res.status = 404;
          return;
        }
        found = answer->second;
      }
      res.status = found.status;
      if (found.stall) {
        res.set_chunked_content_provider("application/octet-stream", [this](std::size_t, httplib::DataSink&) {
          while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
          return false;
        });
        return;
      }
      res.set_content(found.body, "application/octet-stream");
    });
    tls_.start();
  }
  ~StandInTileService() { stopping_ = true; }

  void answer(const std::string& path, StandInAnswer answer) {
    std::lock_guard lock(mutex_);
    answers_[path] = std::move(answer);
  }
  void serveVersion(const std::string& version) { answer("/planet", {200, tileJsonOf(version)}); }
  int asked(const std::string& path) {
    std::lock_guard lock(mutex_);
    return asked_[path];
  }
  std::string address() const { return tls_.address(); }

 private:
  std::mutex mutex_;
  std::map<std::string, StandInAnswer> answers_;
  std::map<std::string, int> asked_;
  std::atomic<bool> stopping_{false};
  net::TlsStandIn tls_;  // last: it stops before what its handlers use goes
};

}  // namespace verdalin::online_tiles
