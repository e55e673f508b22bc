#include "archive_get.hpp"

#include <thread>

#include "backend/net/curl_transfer.hpp"
#include "backend/net/outside_get.hpp"
#include "backend/net/request_throttle.hpp"
#include "backend/net/test_route.hpp"
#include "platform/core/error_kind.hpp"
#include "platform/core/log.hpp"
#include "platform/core/utf8.hpp"

namespace verdalin::archive {

using platform::ErrorKind;
using platform::errorText;

namespace {

constexpr std::string_view kLogTarget = "verdalin_lib::archive";

net::ShortenableLimit archiveTimeLimit{std::chrono::seconds(kArchiveTimeLimitSeconds)};
#ifdef VERDALIN_TEST_BUILD
net::TestRoute archiveRoute;
#endif

/// One for the whole process: however many searches the page starts, the archive
/// sees at most one request start per interval.
net::RequestThrottle& archiveThrottle() {
  static net::RequestThrottle throttle(kArchiveInterval);
  return throttle;
}

/// The failure as the page and the log see it. libcurl's words name at most the host,
/// but the address is cut out all the same: its query holds the searched names.
std::string failureText(const net::TransferFailure& failure, const std::string& address, std::string_view hostAndPath) {
  using Kind = net::TransferFailure::Kind;
  if (failure.kind == Kind::TimedOut)
    return errorText(ErrorKind::Timeout, "no answer within " + std::to_string(kArchiveTimeLimitSeconds) + " s");
  if (failure.kind == Kind::OverCap) return errorText(ErrorKind::Network, "answer is too large");
  auto text = failure.text;
  for (auto at = text.find(address); at != std::string::npos; at = text.find(address, at))
    text.replace(at, address.size(), hostAndPath);
  return errorText(ErrorKind::Network, text);
}

/// One GET; the answer's body as UTF-8 text, every ill-formed sequence replaced by U+FFFD.
std::expected<net::RawAnswer, std::string> fetch(const std::string& address, std::string_view hostAndPath) {
  net::Easy easy(curl_easy_init());
  if (!easy) return std::unexpected(errorText(ErrorKind::Network, "the HTTP client could not be started"));
  auto* handle = easy.get();
  net::setOutsideGet(handle, address, archiveTimeLimit);
#ifdef VERDALIN_TEST_BUILD
  auto testRoute = archiveRoute.apply(handle, archiveApiHost());
#endif
  auto answer = net::performCollecting(handle, kArchiveAnswerCap);
  if (!answer) return std::unexpected(failureText(answer.error(), address, hostAndPath));
  answer->body = platform::withReplacementCharacters(answer->body);
  if (answer->body.size() > kArchiveAnswerCap)
    return std::unexpected(errorText(ErrorKind::Network, "answer is too large"));
  return std::move(*answer);
}

}  // namespace

std::optional<net::AnswerCache> archive_cache(const platform::KnownFolders& folders) {
  if (folders.appData.empty()) return std::nullopt;
  return net::AnswerCache{folders.appData / "archive-cache", kArchiveCacheMaxAgeSeconds};
}

std::expected<net::CachedAnswer, std::string> archive_get(const std::optional<net::AnswerCache>& cache,
                                                          const ArchiveRequest& request) {
  auto address = archive_url(request.path, request.query);
  if (!address) return std::unexpected(address.error());
  if (cache) {
    if (auto stored = net::cache_read(*cache, *address, net::unix_now()))
      return net::CachedAnswer{200, std::move(*stored), true};
  }
  auto wait = net::throttle_wait(archiveThrottle(), net::RequestThrottle::Clock::now());
  if (wait > wait.zero()) std::this_thread::sleep_for(wait);  // command bodies run on the blocking pool
  auto hostAndPath = std::string(archiveApiHost()) + request.path;
  auto answer = fetch(*address, hostAndPath);
  if (!answer) {
    platform::logWarn(kLogTarget, "archive fetch " + hostAndPath + " failed: " + answer.error());
    return std::unexpected(answer.error());
  }
  if (answer->status == 200 && cache) net::cache_write(*cache, *address, answer->body, net::unix_now());
  return net::CachedAnswer{static_cast<std::uint16_t>(answer->status), std::move(answer->body), false};
}

#ifdef VERDALIN_TEST_BUILD
void setArchiveTimeLimitForTests(std::chrono::milliseconds limit) { archiveTimeLimit.shortenForTests(limit); }

void setArchiveRouteForTests(std::string hostAndPort, std::string caFile) {
  archiveRoute.set(std::move(hostAndPort), std::move(caFile));
}
#endif

}  // namespace verdalin::archive

using verdalin::platform::Json;

namespace {

using verdalin::archive::ArchiveRequest;
using verdalin::platform::FromJson;

std::expected<ArchiveRequest, std::string> readFields(const Json* path, const Json* query) {
  if (!path) return std::unexpected("missing field `path`");
  if (!query) return std::unexpected("missing field `query`");
  auto readPath = FromJson<std::string>::read(*path);
  if (!readPath) return std::unexpected(readPath.error());
  auto readQuery = FromJson<verdalin::archive::QueryPairs>::read(*query);
  if (!readQuery) return std::unexpected(readQuery.error());
  return ArchiveRequest{std::move(*readPath), std::move(*readQuery)};
}

const Json* field(const Json& object, const char* name) {
  auto found = object.find(name);
  return found == object.end() ? nullptr : &*found;
}

}  // namespace

std::expected<ArchiveRequest, std::string> verdalin::platform::FromJson<ArchiveRequest>::read(const Json& value) {
  if (value.is_object()) return readFields(field(value, "path"), field(value, "query"));
  if (value.is_array()) {
    if (value.size() != 2)
      return std::unexpected("invalid length " + std::to_string(value.size()) +
                             ", expected struct ArchiveRequest with 2 elements");
    return readFields(&value[0], &value[1]);
  }
  return std::unexpected(describeMismatch(value, "struct ArchiveRequest"));
}
