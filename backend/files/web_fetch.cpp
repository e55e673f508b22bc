/*
 * Fetches a web page with libcurl and follows redirects itself, so that each new address is
 * resolved and checked before a connection is made. Each hop is one `fetchOnce` with its own
 * handle, whose header callback asks `BodyLimit` how much of the body to read and whose body
 * callback keeps to that. The result has three forms: an error, an empty optional when no usable
 * answer came, or the answer with a body that may have been cut short.
 */
#include "web_fetch.hpp"

#include <curl/curl.h>
#include <sys/socket.h>

#include <algorithm>
#include <memory>

#include "backend/net/local_addresses.hpp"
#include "backend/net/web_address.hpp"
#include "platform/core/error_kind.hpp"

namespace verdalin::files {

using platform::ErrorKind;
using platform::errorText;

namespace {

// Five redirects mean at most six requests, as the loop below counts from 0 to 5 inclusive.
constexpr int kMaxRedirects = 5;

struct EasyFree {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListFree {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Easy = std::unique_ptr<CURL, EasyFree>;
using List = std::unique_ptr<curl_slist, ListFree>;

bool isReadableHeader(std::string_view value) {
  // Tab and printable ASCII only. Where `char` is signed, bytes from 0x80 up are negative and fail
  // the lower bound; where it is unsigned, they fail the upper one.
  return std::all_of(value.begin(), value.end(), [](char c) { return c == '\t' || (c >= 0x20 && c <= 0x7e); });
}

std::optional<std::string> readableHeader(CURL* handle, const char* name) {
  curl_header* header = nullptr;
  // Index 0 picks the first header of that name and -1 the last request on the handle.
  if (curl_easy_header(handle, name, 0, CURLH_HEADER, -1, &header) != CURLHE_OK) return std::nullopt;
  std::string_view value(header->value);
  if (!isReadableHeader(value)) return std::nullopt;
  // Copied, because libcurl owns the header and may reuse it on a later call.
  return std::string(value);
}

/// One request's state, shared with libcurl's callbacks.
struct Transfer {
  // `limit` stays empty until the head is complete. `stopped` tells an abort by the callbacks from
  // a failed transfer, since libcurl reports both as errors.
  CURL* handle;
  const BodyLimit& bodyLimit;
  WebAnswer answer;
  bool headDone = false;
  std::optional<std::size_t> limit;
  bool stopped = false;
};

std::size_t onHeader(char* data, std::size_t, std::size_t size, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  std::string_view line(data, size);
  // libcurl calls this once for each header line, and the blank line ends the head. Only then are
  // the status and headers read, so a 103 followed by a 200 leaves just the 200 in the answer.
  if (line != "\r\n" && line != "\n") return size;
  long status = 0;
  curl_easy_getinfo(transfer.handle, CURLINFO_RESPONSE_CODE, &status);
  if (status >= 100 && status < 200) return size;  // an interim answer; the real head follows
  auto& answer = transfer.answer;
  answer.status = status;
  answer.contentType = readableHeader(transfer.handle, "Content-Type");
  answer.location = readableHeader(transfer.handle, "Location");
  curl_off_t length = -1;
  // Without a stated length libcurl gives -1, and `announcedLength` stays unset.
  if (curl_easy_getinfo(transfer.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0)
    answer.announcedLength = static_cast<std::uint64_t>(length);
  transfer.headDone = true;
  transfer.limit = transfer.bodyLimit(answer);
  if (!transfer.limit) {
    transfer.stopped = true;
    // Any count other than `size` makes libcurl abort, so no body is read.
    return 0;
  }
  return size;
}

std::size_t onBody(char* data, std::size_t, std::size_t size, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  if (!transfer.limit) return 0;
  auto& body = transfer.answer.body;
  body.append(data, size);
  // With a limit of 10, blocks of 8 and 4 bytes make 12, which is cut to 10 and marked as over the
  // limit. A body of exactly 10 is complete and carries no mark.
  if (body.size() > *transfer.limit) {
    body.resize(*transfer.limit);
    transfer.answer.overLimit = true;
    transfer.stopped = true;
    return 0;
  }
  return size;
}

// The last guard: whatever libcurl is about to connect to must be public.
curl_socket_t openPublicSocket(void*, curlsocktype, curl_sockaddr* address) {
  // Looks at the address of the connection itself, so it holds for hosts written as a bracketed
  // address too, which skip the pinning below.
  if (net::isLocalSocketAddress(&address->addr)) return CURL_SOCKET_BAD;
  return socket(address->family, address->socktype, address->protocol);
}

std::string bodyFailure(CURLcode code) {
  if (code == CURLE_OPERATION_TIMEDOUT)
    return errorText(ErrorKind::Timeout, "the page did not arrive within the time limit");
  return errorText(ErrorKind::Network, curl_easy_strerror(code));
}

/// One GET to a checked address; nothing when no answer head came.
FetchResult fetchOnce(const WebClient& client, const net::WebAddress& address, const std::vector<std::string>& pinned,
                      const BodyLimit& bodyLimit) {
  Easy easy(curl_easy_init());
  if (!easy) return std::unexpected(errorText(ErrorKind::Network, "the HTTP client could not be started"));
  auto* handle = easy.get();
  auto text = address.text();
  auto host = address.host();
  // Declared outside the block because libcurl does not copy the list: it must live until the
  // transfer is done.
  List resolve;
  // A bracketed host is an address already and needs no look-up. For other hosts the entry has the
  // form `host:443:first,second`, with the checked addresses after the port.
  if (!host.starts_with('[')) {
    // Connect to the addresses that were checked, so a second look-up cannot swap them.
    std::string entry = host + ":" + std::to_string(address.port()) + ":";
    for (std::size_t i = 0; i < pinned.size(); ++i) entry += (i ? "," : "") + pinned[i];
    resolve.reset(curl_slist_append(nullptr, entry.c_str()));
    if (!resolve) return std::unexpected(errorText(ErrorKind::Network, "the HTTP client could not be started"));
    curl_easy_setopt(handle, CURLOPT_RESOLVE, resolve.get());
  }
  Transfer transfer{handle, bodyLimit, {}, false, {}, false};
  curl_easy_setopt(handle, CURLOPT_URL, text.c_str());
  curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are left to the caller's loop, which checks the next address first.
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(handle, CURLOPT_PROXY, "");  // an environment proxy would resolve names we did not check
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_USERAGENT, client.userAgent.c_str());
  // The time limit covers one request, so a chain of redirects may take several times as long.
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(client.timeLimit.count()));
  curl_easy_setopt(handle, CURLOPT_OPENSOCKETFUNCTION, openPublicSocket);
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
  auto code = curl_easy_perform(handle);
  // Failures before the head, such as a refused connection or an early timeout, give an empty
  // result, not an error. Errors from the transfer are reported only once a head has arrived.
  if (!transfer.headDone) return std::optional<WebAnswer>{};
  // A stop by the callbacks also yields an error code, but the answer gathered so far is what was
  // wanted.
  if (code != CURLE_OK && !transfer.stopped) return std::unexpected(bodyFailure(code));
  return std::optional<WebAnswer>(std::move(transfer.answer));
}

bool isRedirect(long status) { return status >= 300 && status <= 399; }

}  // namespace

FetchResult fetchFollowingRedirects(const WebClient& client, std::string_view url, const BodyLimit& bodyLimit) {
  auto parsed = net::WebAddress::parse(url);
  if (!parsed) return std::optional<WebAnswer>{};
  auto address = std::move(*parsed);
  BodyLimit redirectsWithoutBody = [&](const WebAnswer& head) -> std::optional<std::size_t> {
    // No limit means no body, so a redirect costs only its head and the caller's `bodyLimit` is
    // never asked about it.
    if (isRedirect(head.status)) return std::nullopt;
    return bodyLimit(head);
  };
  for (int request = 0; request <= kMaxRedirects; ++request) {
    auto scheme = address.scheme();
    // Checked on every round, since a redirect may lead to another scheme.
    if (scheme != "http" && scheme != "https") return std::optional<WebAnswer>{};
    auto pinned = net::publicAddresses(address.host(), address.port());
    if (!pinned) return std::optional<WebAnswer>{};
    auto answer = fetchOnce(client, address, *pinned, redirectsWithoutBody);
    // Errors, empty results and final answers all leave here; past this line the answer is a
    // redirect.
    if (!answer || !*answer || !isRedirect((*answer)->status)) return answer;
    auto& location = (*answer)->location;
    if (!location) return std::optional<WebAnswer>{};
    // A relative location is resolved against the address just fetched, not the first one.
    auto next = address.resolve(*location);
    if (!next) return std::optional<WebAnswer>{};
    address = std::move(*next);
  }
  // Reached when the sixth request is answered with yet another redirect.
  return std::optional<WebAnswer>{};
}

}  // namespace verdalin::files
