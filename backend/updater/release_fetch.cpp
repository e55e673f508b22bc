#include "release_fetch.hpp"

#include <curl/curl.h>

#include "backend/feedback/reason_phrase.hpp"
#include "backend/net/curl_transfer.hpp"
#include "backend/net/test_route.hpp"
#include "backend/net/web_address.hpp"

namespace verdalin::updater {
namespace {

using Clock = std::chrono::steady_clock;

#ifdef VERDALIN_TEST_BUILD
net::HostRoute routed;
#endif

struct Transfer {
  CURL* handle;
  const FetchLimits& limits;
  const PieceSink& sink;
  std::uint64_t received = 0;
  Clock::time_point lastPiece = Clock::now();
  bool stalled = false;
  bool overCap = false;
  bool refusedBySink = false;
  long status = 0;
};

long statusOf(CURL* handle) {
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

std::size_t onBody(char* data, std::size_t, std::size_t size, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  transfer.lastPiece = Clock::now();
  transfer.status = statusOf(transfer.handle);
  if (transfer.status < 200 || transfer.status > 299) return size;  // an error page is not the file
  if (transfer.received + size > transfer.limits.cap) {
    transfer.overCap = true;
    return 0;
  }
  transfer.received += size;
  curl_off_t length = -1;
  curl_easy_getinfo(transfer.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  auto total = length >= 0 ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(length)) : std::nullopt;
  if (!transfer.sink(std::string_view(data, size), total)) {
    transfer.refusedBySink = true;
    return 0;
  }
  return size;
}

int onTick(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto& transfer = *static_cast<Transfer*>(user);
  if (Clock::now() - transfer.lastPiece < transfer.limits.stall) return 0;
  transfer.stalled = true;
  return 1;
}

std::string seconds(std::chrono::milliseconds limit) {
  auto whole = std::chrono::duration_cast<std::chrono::seconds>(limit).count();
  return whole > 0 ? std::to_string(whole) + " s" : std::to_string(limit.count()) + " ms";
}

}  // namespace

std::expected<void, std::string> fetch_release_file(const std::string& url, const FetchLimits& limits,
                                                    const PieceSink& sink, std::string_view what) {
  auto address = net::WebAddress::parse(url);
  if (!address) return std::unexpected(address.error());
  if (address->scheme() != "https")
    return std::unexpected("The configured updater endpoint must use a secure protocol like `https`.");
  net::Easy easy(curl_easy_init());
  if (!easy) return std::unexpected("the HTTP client could not be started");
  auto* handle = easy.get();
  auto text = address->text();
  curl_easy_setopt(handle, CURLOPT_URL, text.c_str());
  curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  // Release files often lie behind a download service that redirects.
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.total.count()));
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.stall.count()));
  Transfer transfer{handle, limits, sink};
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, onTick);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
#ifdef VERDALIN_TEST_BUILD
  auto testRoute = routed.apply(handle, address->host());
#endif
  auto code = curl_easy_perform(handle);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, nullptr);
  if (transfer.overCap) return std::unexpected("the answer is larger than announced");
  if (transfer.stalled) return std::unexpected("nothing arrived for " + seconds(limits.stall) + "; the transfer was given up");
  if (transfer.refusedBySink) return std::unexpected("the download could not be written");
  if (code == CURLE_OPERATION_TIMEDOUT) return std::unexpected("no answer within " + seconds(limits.total));
  if (code != CURLE_OK) return std::unexpected(errorText[0] ? errorText : curl_easy_strerror(code));
  auto status = statusOf(handle);
  if (status < 200 || status > 299)
    return std::unexpected(std::string(what) + " answered " + std::to_string(status) + " " +
                           std::string(feedback::reason_phrase(status)));
  return {};
}

#ifdef VERDALIN_TEST_BUILD
void setUpdateRouteForTests(std::string host, std::string hostAndPort, std::string caFile) {
  routed.set(std::move(host), std::move(hostAndPort), std::move(caFile));
}
#endif

}  // namespace verdalin::updater
