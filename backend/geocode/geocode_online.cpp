#include "geocode_online.hpp"

#include <array>
#include <atomic>
#include <thread>

#include "backend/net/curl_transfer.hpp"
#include "backend/net/form_encoding.hpp"
#include "backend/net/outside_get.hpp"
#include "backend/net/request_throttle.hpp"
#include "backend/net/test_route.hpp"
#include "backend/net/unicode_text.hpp"
#include "platform/core/error_kind.hpp"
#include "platform/core/log.hpp"
#include "platform/core/utf8.hpp"

namespace verdalin::geocode {

using platform::ErrorKind;
using platform::errorText;

namespace {

constexpr std::string_view kLogTarget = "verdalin_lib::geocode";

struct Provider {
  std::string_view id;
  std::string_view host;
  std::string_view path;
  net::QueryPairs pairs;  // after "q", in this order
};

const std::array<Provider, 2>& providers() {
  static const std::array<Provider, 2> all = {
      Provider{"nominatim", VERDALIN_NOMINATIM_HOST, "/search",
               {{"format", "jsonv2"}, {"limit", "5"}, {"addressdetails", "0"}}},
      Provider{"pdok", VERDALIN_PDOK_HOST, "/locatieserver/v3/free",
               {{"rows", "5"}, {"fl", "id,weergavenaam,type,centroide_ll"}}},
  };
  return all;
}

const Provider* findProvider(std::string_view id) {
  for (const auto& provider : providers())
    if (provider.id == id) return &provider;
  return nullptr;
}

net::ShortenableLimit geocodeTimeLimit{std::chrono::seconds(kGeocodeTimeLimitSeconds)};
/// One for the whole process, so the public services see at most one request per 1.1 s.
net::RequestThrottle geocodeThrottle(kGeocodeInterval);
std::atomic<bool> cachePruned{false};
#ifdef VERDALIN_TEST_BUILD
net::TestRoute geocoderRoute;
#endif

/// The trimmed query when it holds 1 to 200 characters and no control character.
std::optional<std::string> checkedQuery(std::string_view query) {
  auto trimmed = net::trimWhiteSpace(query);
  auto characters = net::decodeUtf8(trimmed);
  if (!characters || characters->empty() || characters->size() > kQueryCharacterLimit) return std::nullopt;
  for (char32_t c : *characters)
    if (c <= 0x1F || (c >= 0x7F && c <= 0x9F)) return std::nullopt;
  return std::string(trimmed);
}

std::string failureText(const net::TransferFailure& failure) {
  using Kind = net::TransferFailure::Kind;
  if (failure.kind == Kind::OverCap) return errorText(ErrorKind::Network, "answer is too large");
  // A time-out before the answer's head is no answer; one while reading is a failed read.
  if (failure.kind == Kind::TimedOut && !failure.answered)
    return errorText(ErrorKind::Timeout, "no answer within " + std::to_string(kGeocodeTimeLimitSeconds) + " s");
  return errorText(ErrorKind::Network, failure.text);
}

/// One GET; the body as UTF-8 text with every ill-formed sequence replaced by U+FFFD.
std::expected<net::RawAnswer, std::string> fetch(const std::string& address, [[maybe_unused]] std::string_view host) {
  net::Easy easy(curl_easy_init());
  if (!easy) return std::unexpected(errorText(ErrorKind::Network, "the HTTP client could not be started"));
  auto* handle = easy.get();
  net::setOutsideGet(handle, address, geocodeTimeLimit);
  curl_easy_setopt(handle, CURLOPT_PROXY, "");  // a proxy from the environment would see every searched name
#ifdef VERDALIN_TEST_BUILD
  auto testRoute = geocoderRoute.apply(handle, host);
#endif
  auto answer = net::performCollecting(handle, kGeocodeAnswerCap);
  if (!answer) return std::unexpected(failureText(answer.error()));
  answer->body = platform::withReplacementCharacters(answer->body);
  if (answer->body.size() > kGeocodeAnswerCap)
    return std::unexpected(errorText(ErrorKind::Network, "answer is too large"));
  return std::move(*answer);
}

/// The kind word of an error text: what comes before its first ":", or all of it.
std::string_view kindOf(std::string_view error) { return error.substr(0, error.find(':')); }

}  // namespace

std::optional<std::string_view> geocoderHost(std::string_view provider) {
  if (const auto* found = findProvider(provider)) return found->host;
  return std::nullopt;
}

std::optional<net::AnswerCache> geo_cache(const platform::KnownFolders& folders) {
  if (folders.appData.empty()) return std::nullopt;
  return net::AnswerCache{folders.appData / "geo-cache", kGeoCacheMaxAgeSeconds};
}

std::expected<std::string, std::string> geocode_url(std::string_view provider, std::string_view query) {
  auto checked = checkedQuery(query);
  if (!checked) return std::unexpected(errorText(ErrorKind::BadQuery, "a place name of 1 to 200 characters is required"));
  const auto* found = findProvider(provider);
  if (!found)
    return std::unexpected(errorText(ErrorKind::HostRefused, "provider " + std::string(provider) + " is not allowed"));
  net::QueryPairs pairs{{"q", std::move(*checked)}};
  pairs.insert(pairs.end(), found->pairs.begin(), found->pairs.end());
  return "https://" + std::string(found->host) + std::string(found->path) + "?" + net::formEncode(pairs);
}

std::expected<net::CachedAnswer, std::string> geocode_online(const std::optional<net::AnswerCache>& cache,
                                                             std::string_view provider, std::string_view query) {
  auto address = geocode_url(provider, query);
  if (!address) return std::unexpected(address.error());
  const auto* found = findProvider(provider);
  auto logged = "geocode " + std::string(found->host) + std::string(found->path) + " ";  // never the query
  if (cache) {
    if (!cachePruned.exchange(true)) net::cache_prune(*cache, net::unix_now());
    if (auto stored = net::cache_read(*cache, *address, net::unix_now())) {
      platform::logInfo(kLogTarget, logged + "cached");
      return net::CachedAnswer{200, std::move(*stored), true};
    }
  }
  auto wait = net::throttle_wait(geocodeThrottle, net::RequestThrottle::Clock::now());
  if (wait > wait.zero()) std::this_thread::sleep_for(wait);  // command bodies run on the blocking pool
  auto answer = fetch(*address, found->host);
  if (!answer) {
    platform::logWarn(kLogTarget, logged + "failed (" + std::string(kindOf(answer.error())) + ")");
    return std::unexpected(answer.error());
  }
  platform::logInfo(kLogTarget, logged + "status " + std::to_string(answer->status));
  if (answer->status == 200 && cache) net::cache_write(*cache, *address, answer->body, net::unix_now());
  return net::CachedAnswer{static_cast<std::uint16_t>(answer->status), std::move(answer->body), false};
}

#ifdef VERDALIN_TEST_BUILD
void setGeocodeTimeLimitForTests(std::chrono::milliseconds limit) { geocodeTimeLimit.shortenForTests(limit); }

void setGeocoderRouteForTests(std::string hostAndPort, std::string caFile) {
  geocoderRoute.set(std::move(hostAndPort), std::move(caFile));
}

void forgetGeoCachePruneForTests() { cachePruned = false; }
#endif

}  // namespace verdalin::geocode
