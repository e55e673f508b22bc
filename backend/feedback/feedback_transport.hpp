#pragma once
#include <chrono>
#include <cstddef>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace verdalin::feedback {

/// A whole exchange, redirects included, must end within this: a report with a tree
/// copy is large, so the limit is generous.
inline constexpr int kFeedbackTimeLimitSeconds = 120;
/// A report (the request body) larger than this is refused before anything is sent.
inline constexpr std::size_t kFeedbackBodyCap = 128 * 1024 * 1024;
/// The endpoint's answers are a few bytes; anything past this ends the transfer.
inline constexpr std::size_t kFeedbackAnswerCap = 1024 * 1024;
/// Redirects to the same origin followed in a row at most.
inline constexpr int kFeedbackMaxRedirects = 10;

/// The endpoint without its trailing "/", then "/status?ids=" and the ids joined by ","
/// as they are (the page's ids are UUIDs).
std::string status_url(std::string_view endpoint, const std::vector<std::string>& ids);

/// The header line that carries the key, or "failed to parse header value" for a key
/// holding a control character other than the tab.
std::expected<std::string, std::string> api_key_header(std::string_view key);

/// POSTs the report (JSON text, byte for byte) with the key; answers the endpoint's
/// answer text. Only https, or http to this computer; redirects are followed only
/// within the endpoint's origin, so neither the key nor the report reaches another host.
std::expected<std::string, std::string> feedback_post(const std::string& endpoint, const std::string& apiKey,
                                                      const std::string& body);

/// GETs the states of earlier reports from the endpoint, with the same rules.
std::expected<std::string, std::string> feedback_status(const std::string& endpoint, const std::string& apiKey,
                                                        const std::vector<std::string>& ids);

#ifdef VERDALIN_TEST_BUILD
/// Shortens the time limit, so tests of servers that never answer end quickly (zero: the real one).
void setFeedbackTimeLimitForTests(std::chrono::milliseconds limit);

/// Sends requests for `host` on port 443 to `hostAndPort` instead, trusting the
/// certificate authority in `caFile`, so tests can stand in for the endpoint (empty: off).
void setFeedbackRouteForTests(std::string host, std::string hostAndPort, std::string caFile);
#endif

}  // namespace verdalin::feedback
