#include "ai_http_client.hpp"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cstring>
#include <memory>

#include "backend/net/curl_transfer.hpp"
#include "backend/net/test_route.hpp"
#include "platform/core/error_kind.hpp"
#include "platform/core/utf8.hpp"

namespace verdalin::ai {

using platform::ErrorKind;
using platform::errorText;

namespace {

/// The header lines hold the key: they are wiped before they are freed.
struct WipedListFree {
  void operator()(curl_slist* list) const {
    for (auto* item = list; item; item = item->next) explicit_bzero(item->data, std::strlen(item->data));
    curl_slist_free_all(list);
  }
};

using HeaderList = std::unique_ptr<curl_slist, WipedListFree>;

#ifdef VERDALIN_TEST_BUILD
std::atomic<long> timeLimitMsForTests{0};
net::TestRoute providerRoute;
#endif

long timeLimitMs() {
#ifdef VERDALIN_TEST_BUILD
  if (auto shortened = timeLimitMsForTests.load()) return shortened;
#endif
  return kAiTimeLimitSeconds * 1000L;
}

bool isLoopbackSocket(const sockaddr* address) {
  if (address->sa_family == AF_INET) {
    auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
    return (ntohl(v4->sin_addr.s_addr) >> 24) == 127;
  }
  if (address->sa_family == AF_INET6) {
    auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    return std::memcmp(&v6->sin6_addr, &in6addr_loopback, sizeof(in6_addr)) == 0;
  }
  return false;
}

// A local target may only ever reach this computer, whatever a name look-up answers.
curl_socket_t openLoopbackSocket(void*, curlsocktype, curl_sockaddr* address) {
  if (!isLoopbackSocket(&address->addr)) return CURL_SOCKET_BAD;
  return socket(address->family, address->socktype, address->protocol);
}

std::expected<HeaderList, std::string> headerLines(const std::vector<AiHeader>& headers) {
  HeaderList list;
  auto add = [&](const std::string& line) {
    auto* grown = curl_slist_append(list.get(), line.c_str());
    if (!grown) return false;
    (void)list.release();
    list.reset(grown);
    return true;
  };
  for (const auto& header : headers) {
    std::string line = header.name + ": " + header.value;
    bool added = add(line);
    explicit_bzero(line.data(), line.size());
    if (!added) return std::unexpected(errorText(ErrorKind::Network, "the HTTP client could not be started"));
  }
  // No waiting for "100 Continue" before a large body.
  if (!add("Expect:")) return std::unexpected(errorText(ErrorKind::Network, "the HTTP client could not be started"));
  return list;
}

}  // namespace

void to_json(platform::Json& out, const AiHttpReply& reply) {
  out = platform::Json{{"status", reply.status}, {"body", reply.body}};
}

std::expected<AiHttpReply, std::string> postJson(const AiRequestTarget& target, const std::vector<AiHeader>& headers,
                                                 std::string_view body) {
  net::Easy easy(curl_easy_init());
  if (!easy) return std::unexpected(errorText(ErrorKind::Network, "the HTTP client could not be started"));
  auto* handle = easy.get();
  auto lines = headerLines(headers);
  if (!lines) return std::unexpected(lines.error());
  curl_easy_setopt(handle, CURLOPT_URL, target.url.c_str());
  curl_easy_setopt(handle, CURLOPT_POST, 1L);
  curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  // Never CURLOPT_VERBOSE: the key header must not reach any debug output.
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, lines->get());
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, timeLimitMs());
  if (target.local) {
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_PROXY, "");  // a proxy would carry a local request elsewhere
    curl_easy_setopt(handle, CURLOPT_OPENSOCKETFUNCTION, openLoopbackSocket);
  } else {
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
  }
#ifdef VERDALIN_TEST_BUILD
  net::CurlList testRoute;
  if (!target.local) testRoute = providerRoute.apply(handle, defaultApiHost(target.provider));
#endif
  auto answer = net::performCollecting(handle, kAiAnswerCap);
  if (answer) return AiHttpReply{answer->status, platform::withReplacementCharacters(answer->body)};
  using Kind = net::TransferFailure::Kind;
  if (answer.error().kind == Kind::TimedOut && !answer.error().answered)
    return std::unexpected(
        errorText(ErrorKind::Timeout, "no answer within " + std::to_string(kAiTimeLimitSeconds) + " s"));
  if (answer.error().kind == Kind::OverCap)
    return std::unexpected(errorText(ErrorKind::Network, "the answer is larger than 64 MiB"));
  return std::unexpected(errorText(ErrorKind::Network, answer.error().text));
}

#ifdef VERDALIN_TEST_BUILD
void setAiTimeLimitForTests(std::chrono::milliseconds limit) { timeLimitMsForTests = static_cast<long>(limit.count()); }

void setProviderRouteForTests(std::string hostAndPort, std::string caFile) {
  providerRoute.set(std::move(hostAndPort), std::move(caFile));
}
#endif

}  // namespace verdalin::ai
