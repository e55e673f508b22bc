#include "ai_http_client.hpp"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/core/utf8.hpp"

namespace verdalin::ai {
namespace {

struct EasyFree {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

/// The header lines hold the key: they are wiped before they are freed.
struct WipedListFree {
  void operator()(curl_slist* list) const {
    for (auto* item = list; item; item = item->next) explicit_bzero(item->data, std::strlen(item->data));
    curl_slist_free_all(list);
  }
};

using Easy = std::unique_ptr<CURL, EasyFree>;
using HeaderList = std::unique_ptr<curl_slist, WipedListFree>;

#ifdef VERDALIN_TEST_BUILD
std::atomic<long> timeLimitMsForTests{0};
std::mutex routeMutex;
std::string routeHostAndPort;
std::string routeCaFile;
#endif

long timeLimitMs() {
#ifdef VERDALIN_TEST_BUILD
  if (auto shortened = timeLimitMsForTests.load()) return shortened;
#endif
  return kAiTimeLimitSeconds * 1000L;
}

struct Transfer {
  CURL* handle;
  std::string body;
  bool answered = false;
  bool overCap = false;
};

std::size_t onHeader(char* data, std::size_t, std::size_t size, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  std::string_view line(data, size);
  if (line != "\r\n" && line != "\n") return size;
  long status = 0;
  curl_easy_getinfo(transfer.handle, CURLINFO_RESPONSE_CODE, &status);
  if (status >= 200 || status < 100) transfer.answered = true;  // 1xx heads are interim
  return size;
}

std::size_t onBody(char* data, std::size_t, std::size_t size, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  if (transfer.body.size() + size > kAiAnswerCap) {
    transfer.overCap = true;
    return 0;
  }
  transfer.body.append(data, size);
  return size;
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
    if (!added) return std::unexpected("network: the HTTP client could not be started");
  }
  // No waiting for "100 Continue" before a large body.
  if (!add("Expect:")) return std::unexpected("network: the HTTP client could not be started");
  return list;
}

#ifdef VERDALIN_TEST_BUILD
using SlistHolder = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

/// A provider's host answered by a local stand-in, trusted through a test authority.
SlistHolder applyTestRoute(CURL* handle, const AiRequestTarget& target) {
  SlistHolder connectTo(nullptr, curl_slist_free_all);
  if (target.local) return connectTo;
  std::lock_guard lock(routeMutex);
  if (routeHostAndPort.empty()) return connectTo;
  auto entry = std::string(defaultApiHost(target.provider)) + ":443:" + routeHostAndPort;
  connectTo.reset(curl_slist_append(nullptr, entry.c_str()));
  curl_easy_setopt(handle, CURLOPT_CONNECT_TO, connectTo.get());
  curl_easy_setopt(handle, CURLOPT_CAINFO, routeCaFile.c_str());
  curl_easy_setopt(handle, CURLOPT_PROXY, "");
  return connectTo;
}
#endif

}  // namespace

void to_json(platform::Json& out, const AiHttpReply& reply) {
  out = platform::Json{{"status", reply.status}, {"body", reply.body}};
}

std::expected<AiHttpReply, std::string> postJson(const AiRequestTarget& target, const std::vector<AiHeader>& headers,
                                                 std::string_view body) {
  Easy easy(curl_easy_init());
  if (!easy) return std::unexpected("network: the HTTP client could not be started");
  auto* handle = easy.get();
  auto lines = headerLines(headers);
  if (!lines) return std::unexpected(lines.error());
  Transfer transfer{handle, {}, false, false};
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(handle, CURLOPT_URL, target.url.c_str());
  curl_easy_setopt(handle, CURLOPT_POST, 1L);
  curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  // Never CURLOPT_VERBOSE: the key header must not reach any debug output.
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, lines->get());
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, timeLimitMs());
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
  if (target.local) {
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_PROXY, "");  // a proxy would carry a local request elsewhere
    curl_easy_setopt(handle, CURLOPT_OPENSOCKETFUNCTION, openLoopbackSocket);
  } else {
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
  }
#ifdef VERDALIN_TEST_BUILD
  auto testRoute = applyTestRoute(handle, target);
#endif
  auto code = curl_easy_perform(handle);
  if (code == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    return AiHttpReply{status, platform::withReplacementCharacters(transfer.body)};
  }
  if (code == CURLE_OPERATION_TIMEDOUT && !transfer.answered)
    return std::unexpected("timeout: no answer within " + std::to_string(kAiTimeLimitSeconds) + " s");
  if (transfer.overCap) return std::unexpected("network: the answer is larger than 64 MiB");
  return std::unexpected(std::string("network: ") + (errorText[0] ? errorText : curl_easy_strerror(code)));
}

#ifdef VERDALIN_TEST_BUILD
void setAiTimeLimitForTests(std::chrono::milliseconds limit) { timeLimitMsForTests = static_cast<long>(limit.count()); }

void setProviderRouteForTests(std::string hostAndPort, std::string caFile) {
  std::lock_guard lock(routeMutex);
  routeHostAndPort = std::move(hostAndPort);
  routeCaFile = std::move(caFile);
}
#endif

}  // namespace verdalin::ai
