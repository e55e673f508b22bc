#pragma once
#include <chrono>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/json.hpp"
#include "request_headers.hpp"

namespace verdalin::ai {

/// The whole exchange (connecting, sending, reading the answer) must end within this.
inline constexpr int kAiTimeLimitSeconds = 60;
/// Far above any real answer; keeps a runaway local server from filling the memory.
inline constexpr std::size_t kAiAnswerCap = 64 * 1024 * 1024;

/// Any HTTP answer, also a redirect or an error status: judging it is the caller's work.
struct AiHttpReply {
  long status = 0;
  /// The answer as UTF-8 text, each ill-formed sequence replaced by U+FFFD.
  std::string body;
};

void to_json(platform::Json& out, const AiHttpReply& reply);

/// POSTs `body` to the target with a client of its own, never following a redirect.
/// Failures read "timeout: ..." when no answer came in time, else "network: ..."; they
/// are not yet redacted.
std::expected<AiHttpReply, std::string> postJson(const AiRequestTarget& target, const std::vector<AiHeader>& headers,
                                                 std::string_view body);

#ifdef VERDALIN_TEST_BUILD
/// Shortens the time limit, so tests of servers that never answer end quickly (zero: the real one).
void setAiTimeLimitForTests(std::chrono::milliseconds limit);

/// Sends requests meant for the providers' hosts to `hostAndPort` instead, trusting the
/// certificate authority in `caFile`, so tests can stand in for a provider (empty: off).
void setProviderRouteForTests(std::string hostAndPort, std::string caFile);
#endif

}  // namespace verdalin::ai
