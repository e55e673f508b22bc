#pragma once
// Test support: a stand-in for the map service, reached through the test route. It
// serves the packs the build made, answering as the test sets it to.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "backend/net/tls_stand_in.hpp"

namespace verdalin::maps {

inline const std::string kNlPack = "nl-20261027.pmtiles";
/// A pack of test builds only, larger than a mebibyte.
inline const std::string kWorldPack = "world-test.pmtiles";

inline std::string builtPack(const std::string& file) {
  std::ifstream in(std::filesystem::path(VERDALIN_MAP_PACKS_DIR) / file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class StandInMapHost {
 public:
  enum class Mode {
    Whole,      // the pack with its Content-Length
    Chunked,    // the pack without a length
    Stalling,   // nine tenths without a length, then nothing until the test ends
    StallingWithLength,  // the same with the pack's Content-Length
    Damaged,    // as many bytes as the pack, one of them changed
    Oversized,  // the pack and one byte more, without a length
    Status,     // the status set, with a short body
    Redirect,   // 302 to another host
  };

  explicit StandInMapHost(const net::TestAuthority& authority) : tls_(authority) {
    tls_.server().Get(R"(/maps/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
      ++requests_;
      auto body = builtPack(req.matches[1].str());
      if (body.empty()) {
        res.status = 404;
        return;
      }
      switch (mode_.load()) {
        case Mode::Whole:
          res.set_content(body, "application/octet-stream");
          break;
        case Mode::Damaged:
          body[body.size() / 2] ^= 1;
          res.set_content(body, "application/octet-stream");
          break;
        case Mode::Chunked:
        case Mode::Oversized:
          if (mode_ == Mode::Oversized) body += 'x';
          res.set_chunked_content_provider("application/octet-stream",
                                           [body](std::size_t offset, httplib::DataSink& sink) {
                                             auto piece = std::min<std::size_t>(64 * 1024, body.size() - offset);
                                             sink.write(body.data() + offset, piece);
                                             if (offset + piece == body.size()) sink.done();
                                             return true;
                                           });
          break;
        case Mode::Stalling:
        case Mode::StallingWithLength: {
          auto stalling = [this, body](std::size_t offset, httplib::DataSink& sink) {
            if (offset == 0) return sink.write(body.data(), body.size() / 10 * 9);
            while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return false;
          };
          if (mode_ == Mode::Stalling)
            res.set_chunked_content_provider("application/octet-stream", stalling);
          else
            res.set_content_provider(body.size(), "application/octet-stream",
                                     [stalling](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                       return stalling(offset, sink);
                                     });
          break;
        }
        case Mode::Status:
          res.status = status_;
          res.set_content("no pack here", "text/plain");
          break;
        case Mode::Redirect:
          res.status = 302;
          res.set_header("Location", "https://elsewhere.example/maps/" + req.matches[1].str());
          break;
      }
    });
    tls_.start();
  }
  ~StandInMapHost() { stopping_ = true; }

  void answer(Mode mode, int status = 200) {
    status_ = status;
    mode_ = mode;
  }
  std::string address() const { return tls_.address(); }
  int requests() const { return requests_; }

 private:
  std::atomic<Mode> mode_{Mode::Whole};
  std::atomic<int> status_{200};
  std::atomic<int> requests_{0};
  std::atomic<bool> stopping_{false};
  net::TlsStandIn tls_;  // last: it stops before what its handlers use goes
};

}  // namespace verdalin::maps
