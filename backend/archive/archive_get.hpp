#pragma once
#include <chrono>
#include <expected>
#include <optional>
#include <string>

#include "archive_url.hpp"
#include "backend/net/answer_cache.hpp"
#include "platform/core/command_arguments.hpp"
#include "platform/core/known_folders.hpp"

namespace verdalin::archive {

/// A whole exchange (connecting, sending, reading the answer) must end within this.
inline constexpr int kArchiveTimeLimitSeconds = 20;
/// A longer answer text is refused; one of exactly this many bytes passes.
inline constexpr std::size_t kArchiveAnswerCap = 2 * 1024 * 1024;
/// Good answers are not asked again for 7 days.
inline constexpr std::uint64_t kArchiveCacheMaxAgeSeconds = 604800;
/// The least spacing between the starts of two archive requests.
inline constexpr std::chrono::nanoseconds kArchiveInterval{350'000'000};

/// What the page asks: an API path and its query pairs.
struct ArchiveRequest {
  std::string path;
  QueryPairs query;
};

/// "archive-cache" in the roaming application data folder; nothing when that is unknown.
std::optional<net::AnswerCache> archive_cache(const platform::KnownFolders& folders);

/// Answers from the cache when it holds a young enough answer; otherwise waits for a
/// throttle slot, GETs the address (no redirects followed, 20 s at most) and stores
/// an answer with status 200. Every status is an answer; failures of the exchange are
/// logged without the query, which holds the searched names.
std::expected<net::CachedAnswer, std::string> archive_get(const std::optional<net::AnswerCache>& cache,
                                                          const ArchiveRequest& request);

#ifdef VERDALIN_TEST_BUILD
/// Shortens the time limit, so tests of slow servers end quickly (zero: the real one).
void setArchiveTimeLimitForTests(std::chrono::milliseconds limit);

/// Sends requests for the archive host to `hostAndPort` instead, trusting the
/// certificate authority in `caFile` (empty: off).
void setArchiveRouteForTests(std::string hostAndPort, std::string caFile);
#endif

}  // namespace verdalin::archive

/// A request as {"path", "query"} or as the array [path, query].
template <>
struct verdalin::platform::FromJson<verdalin::archive::ArchiveRequest> {
  static std::expected<verdalin::archive::ArchiveRequest, std::string> read(const Json& value);
};
