#pragma once
#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "backend/net/answer_cache.hpp"
#include "platform/core/known_folders.hpp"

namespace verdalin::geocode {

/// A whole exchange (connecting, sending, reading the answer) must end within this.
inline constexpr int kGeocodeTimeLimitSeconds = 15;
/// A longer answer text is refused; one of exactly this many bytes passes.
inline constexpr std::size_t kGeocodeAnswerCap = 1024 * 1024;
/// Good answers are not asked again for 30 days.
inline constexpr std::uint64_t kGeoCacheMaxAgeSeconds = 2592000;
/// The least spacing between two geocoding requests of the process.
inline constexpr std::chrono::nanoseconds kGeocodeInterval{1'100'000'000};
/// The most characters a query may hold after trimming.
inline constexpr std::size_t kQueryCharacterLimit = 200;

/// The host a provider's requests go to (a setting of the build); nothing for another provider.
std::optional<std::string_view> geocoderHost(std::string_view provider);

/// "geo-cache" in the roaming application data folder; nothing when that is unknown.
std::optional<net::AnswerCache> geo_cache(const platform::KnownFolders& folders);

/// The request address for the trimmed query: the query is checked first, then the provider.
std::expected<std::string, std::string> geocode_url(std::string_view provider, std::string_view query);

/// Answers from the cache when it holds a young enough answer; otherwise waits for the
/// geocoding throttle, GETs the address (no redirects, 15 s at most, 1 MiB at most) and
/// stores an answer with status 200. Every status is an answer. Entries past their age
/// are cleared from the cache once per process, since they hold searched place names.
std::expected<net::CachedAnswer, std::string> geocode_online(const std::optional<net::AnswerCache>& cache,
                                                             std::string_view provider, std::string_view query);

#ifdef VERDALIN_TEST_BUILD
/// Shortens the time limit, so tests of stalling servers end quickly (zero: the real one).
void setGeocodeTimeLimitForTests(std::chrono::milliseconds limit);

/// Sends requests for both geocoder hosts to `hostAndPort` instead, trusting the
/// certificate authority in `caFile` (empty: off).
void setGeocoderRouteForTests(std::string hostAndPort, std::string caFile);

/// Lets the next request clear the cache of old entries again.
void forgetGeoCachePruneForTests();
#endif

}  // namespace verdalin::geocode
