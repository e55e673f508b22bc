#pragma once
#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace verdalin::updater {

/// Bounds of one GET from the update server.
struct FetchLimits {
  /// The whole exchange must end within this.
  std::chrono::milliseconds total;
  /// Nothing received for this long ends the exchange as stalled.
  std::chrono::milliseconds stall;
  /// A body longer than this ends the exchange.
  std::uint64_t cap;
};

/// Takes each received piece of a successful answer's body with the announced
/// Content-Length (nothing when absent); false ends the exchange.
using PieceSink = std::function<bool(std::string_view piece, std::optional<std::uint64_t> total)>;

/// One https GET. A status outside 200 to 299 is answered as "{what} answered 404 Not
/// Found" and its body is not handed on; failures carry the client's own words, or a
/// plain sentence for the time limit, a stall and the cap.
std::expected<void, std::string> fetch_release_file(const std::string& url, const FetchLimits& limits,
                                                    const PieceSink& sink, std::string_view what);

#ifdef VERDALIN_TEST_BUILD
/// Sends requests for `host` on port 443 to `hostAndPort` instead, trusting the
/// certificate authority in `caFile`, so tests can stand in for the update server (empty: off).
void setUpdateRouteForTests(std::string host, std::string hostAndPort, std::string caFile);
#endif

}  // namespace verdalin::updater
