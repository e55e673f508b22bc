#pragma once
// Test support: the update server over TLS on 127.0.0.1, reached through the test route.
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "backend/net/tls_stand_in.hpp"

namespace verdalin::updater {

inline const std::string kUpdateHost = "updates.verdalin.nl";

/// How one file is served.
struct Served {
  std::string body;
  int status = 200;
  std::size_t chunk = 16384;
  bool withLength = true;
  /// After this many bytes the server stops sending (stall) or closes the connection (drop).
  std::size_t stallAt = std::string::npos;
  std::size_t dropAt = std::string::npos;
};

class StandInUpdateServer {
 public:
  explicit StandInUpdateServer(const net::TestAuthority& authority) : tls_(authority) {
    tls_.server().Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
      Served file;
      {
        std::lock_guard lock(mutex_);
        requests_.push_back(req.path);
        auto found = files_.find(req.path);
        if (found == files_.end()) {
          res.status = 404;
          return;
        }
        file = found->second;
      }
      res.status = file.status;
      auto provide = [this, file](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= file.dropAt) return false;
        if (offset >= file.stallAt) {
          std::unique_lock lock(mutex_);
          released_.wait(lock, [this] { return stopping_; });
          return false;
        }
        auto end = std::min({offset + file.chunk, file.body.size(), file.stallAt, file.dropAt});
        sink.write(file.body.data() + offset, end - offset);
        if (end == file.body.size() && !file.withLength) sink.done();
        return true;
      };
      if (file.body.empty()) return;
      if (file.withLength)
        res.set_content_provider(file.body.size(), "application/octet-stream",
                                 [provide](std::size_t offset, std::size_t, httplib::DataSink& sink) { return provide(offset, sink); });
      else
        res.set_chunked_content_provider("application/octet-stream", provide);
    });
    tls_.start();
  }
  ~StandInUpdateServer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    released_.notify_all();
  }

  void serve(const std::string& path, Served file) {
    std::lock_guard lock(mutex_);
    files_[path] = std::move(file);
  }
  std::vector<std::string> requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  std::string address() const { return tls_.address(); }

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  bool stopping_ = false;
  std::map<std::string, Served> files_;
  std::vector<std::string> requests_;
  net::TlsStandIn tls_;  // last: it stops before what its handlers use goes
};

}  // namespace verdalin::updater
