#pragma once
// Test support: a feedback endpoint over TLS on 127.0.0.1, reached through the test route.
#include <httplib.h>

#include <mutex>
#include <string>
#include <vector>

#include "backend/net/tls_stand_in.hpp"

namespace verdalin::feedback {

inline const std::string kEndpointHost = "feedback.verdalin.test";
inline const std::string kWebhook = "/webhook/verdalin-feedback";

/// What the endpoint saw of one request.
struct Seen {
  std::string method;
  std::string target;
  std::string apiKey;
  std::string contentType;
  std::string body;
};

/// The last path segment says how to answer: "201", "202" (an empty body), "204",
/// "404", "500", "big" (past the answer cap); "same" and "same307" redirect to "201" on
/// this host, "loop" to itself, "elsewhere" to `elsewhere` (another origin). Status
/// queries answer a state for each id.
class StandInEndpoint {
 public:
  StandInEndpoint(const net::TestAuthority& authority, std::string elsewhere = "")
      : elsewhere_(std::move(elsewhere)), tls_(authority) {
    auto answer = [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(mutex_);
        seen_.push_back({req.method, req.target, req.get_header_value("x-api-key"),
                         req.get_header_value("Content-Type"), req.body});
      }
      auto what = req.path.substr(req.path.rfind('/') + 1);
      if (what == "status") {
        res.set_content(R"({"a":"open","b":"closed"})", "application/json");
      } else if (what == "202") {
        res.status = 202;
      } else if (what == "204") {
        res.status = 204;
      } else if (what == "404" || what == "500") {
        res.status = std::stoi(what);
        res.set_content("not this", "text/plain");
      } else if (what == "big") {
        res.set_content(std::string(1024 * 1024 + 1, 'x'), "text/plain");
      } else if (what == "same" || what == "same307" || what == "loop" || what == "elsewhere") {
        res.status = what == "same307" ? 307 : 302;
        auto target = what == "loop" ? req.path : what == "elsewhere" ? elsewhere_ : kWebhook + "/201";
        res.set_header("Location", target);
      } else {
        res.status = 201;
        res.set_content("created", "text/plain");
      }
    };
    tls_.server().Get(".*", answer);
    tls_.server().Post(".*", answer);
    tls_.start();
  }

  std::string address() const { return tls_.address(); }
  std::vector<Seen> seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  std::mutex mutex_;
  std::vector<Seen> seen_;
  std::string elsewhere_;
  net::TlsStandIn tls_;  // last: it stops before what its handlers use goes
};

}  // namespace verdalin::feedback
