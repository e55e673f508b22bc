#include "feedback_transport.hpp"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <mutex>
#include <optional>

#include "backend/net/curl_transfer.hpp"
#include "backend/net/shortenable_limit.hpp"
#include "backend/net/test_route.hpp"
#include "backend/net/web_address.hpp"
#include "platform/core/utf8.hpp"
#include "reason_phrase.hpp"

// Error texts here carry no kind word: the page treats every failure of these two
// commands alike (the report stays queued). Nothing is logged: the request address
// of a status query and the key are the user's.
namespace verdalin::feedback {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kBadHeader = "failed to parse header value";

net::ShortenableLimit exchangeLimit{std::chrono::seconds(kFeedbackTimeLimitSeconds)};

#ifdef VERDALIN_TEST_BUILD
struct RoutedHost {
  std::mutex mutex;
  std::string host;
  net::TestRoute route;
} routed;
#endif

bool isLoopbackHost(const std::string& host) {
  if (host == "localhost" || host == "[::1]") return true;
  in_addr v4{};
  return inet_pton(AF_INET, host.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127;
}

/// https anywhere; plain http only to this computer, where nothing travels the network.
std::expected<void, std::string> checkScheme(const net::WebAddress& address) {
  auto scheme = address.scheme();
  if (scheme == "https") return {};
  if (scheme == "http" && isLoopbackHost(address.host())) return {};
  return std::unexpected("the feedback endpoint must be an https:// address");
}

bool sameOrigin(const net::WebAddress& a, const net::WebAddress& b) {
  return a.scheme() == b.scheme() && a.host() == b.host() && a.port() == b.port();
}

struct Request {
  bool post = false;
  std::string_view body;
};

struct Hop {
  long status = 0;
  std::string body;
  /// Where a redirect points, resolved against the hop's address.
  std::optional<std::string> location;
};

std::expected<Hop, std::string> exchange(const net::WebAddress& address, const Request& request,
                                         const std::string& keyLine, long timeLimit) {
  net::Easy easy(curl_easy_init());
  if (!easy) return std::unexpected("the HTTP client could not be started");
  auto* handle = easy.get();
  auto url = address.text();
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  net::CurlList headers(curl_slist_append(nullptr, keyLine.c_str()));
  if (request.post) {
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    // Appending to a list that has a head keeps that head.
    for (const char* line : {"Content-Type: application/json", "Expect:"}) curl_slist_append(headers.get(), line);
  } else {
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
  }
  // Never CURLOPT_VERBOSE: the key header must not reach any debug output.
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);  // followed below, only within the origin
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, timeLimit);
  if (address.scheme() == "http") {
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(handle, CURLOPT_PROXY, "");  // a proxy would carry a local request elsewhere
  } else {
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
  }
#ifdef VERDALIN_TEST_BUILD
  net::CurlList testRoute;
  {
    std::lock_guard lock(routed.mutex);
    if (!routed.host.empty() && address.host() == routed.host) testRoute = routed.route.apply(handle, routed.host);
  }
#endif
  auto answer = net::performCollecting(handle, kFeedbackAnswerCap);
  if (!answer) {
    using Kind = net::TransferFailure::Kind;
    if (answer.error().kind == Kind::TimedOut)
      return std::unexpected("no answer within " + std::to_string(kFeedbackTimeLimitSeconds) + " s");
    if (answer.error().kind == Kind::OverCap) return std::unexpected("the answer is larger than 1 MiB");
    return std::unexpected(answer.error().text);
  }
  Hop hop{answer->status, std::move(answer->body), std::nullopt};
  char* location = nullptr;
  if (curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) hop.location = location;
  return hop;
}

bool isRedirect(long status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

std::expected<std::string, std::string> send(const std::string& url, Request request, std::string_view apiKey) {
  auto keyLine = api_key_header(apiKey);
  if (!keyLine) return std::unexpected(keyLine.error());
  auto address = net::WebAddress::parse(url);
  if (!address) return std::unexpected(address.error());
  if (auto allowed = checkScheme(*address); !allowed) return std::unexpected(allowed.error());
  auto deadline = Clock::now() + exchangeLimit.get();
  for (int redirects = 0;; ++redirects) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return std::unexpected("no answer within " + std::to_string(kFeedbackTimeLimitSeconds) + " s");
    auto hop = exchange(*address, request, *keyLine, static_cast<long>(left));
    if (!hop) return std::unexpected(hop.error());
    if (isRedirect(hop->status) && hop->location) {
      if (redirects == kFeedbackMaxRedirects) return std::unexpected("too many redirects");
      auto next = net::WebAddress::parse(*hop->location);
      if (!next) return std::unexpected(next.error());
      // The key, and on 307 or 308 the whole report, would go along.
      if (!sameOrigin(*address, *next))
        return std::unexpected("the endpoint redirected to another host, which is not followed");
      // As browsers do: only 307 and 308 repeat a POST with its body.
      if (hop->status != 307 && hop->status != 308) request = Request{};
      address = std::move(next);
      continue;
    }
    if (hop->status < 200 || hop->status > 299)
      return std::unexpected("endpoint answered " + std::to_string(hop->status) + " " +
                             std::string(reason_phrase(hop->status)));
    return platform::withReplacementCharacters(hop->body);
  }
}

}  // namespace

std::string status_url(std::string_view endpoint, const std::vector<std::string>& ids) {
  while (endpoint.ends_with('/')) endpoint.remove_suffix(1);
  std::string url(endpoint);
  url += "/status?ids=";
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) url += ',';
    url += ids[i];
  }
  return url;
}

std::expected<std::string, std::string> api_key_header(std::string_view key) {
  for (unsigned char byte : key)
    if ((byte < 32 && byte != '\t') || byte == 127) return std::unexpected(std::string(kBadHeader));
  // "name;" is libcurl's form of a header with an empty value; "name:" would drop it.
  if (key.empty()) return std::string("x-api-key;");
  return "x-api-key: " + std::string(key);
}

std::expected<std::string, std::string> feedback_post(const std::string& endpoint, const std::string& apiKey,
                                                      const std::string& body) {
  if (body.size() > kFeedbackBodyCap) return std::unexpected("the report is larger than 128 MiB");
  return send(endpoint, Request{true, body}, apiKey);
}

std::expected<std::string, std::string> feedback_status(const std::string& endpoint, const std::string& apiKey,
                                                        const std::vector<std::string>& ids) {
  return send(status_url(endpoint, ids), Request{}, apiKey);
}

#ifdef VERDALIN_TEST_BUILD
void setFeedbackTimeLimitForTests(std::chrono::milliseconds limit) {
  exchangeLimit.shortenForTests(limit);
}

void setFeedbackRouteForTests(std::string host, std::string hostAndPort, std::string caFile) {
  std::lock_guard lock(routed.mutex);
  routed.host = hostAndPort.empty() ? std::string() : std::move(host);
  routed.route.set(std::move(hostAndPort), std::move(caFile));
}
#endif

}  // namespace verdalin::feedback
