/*
 * Turns what a CLI wrote or how it ended into one error text with a kind. The wording is judged
 * before the status, since it can name a login or limit problem when no status is given.
 */
#include "cli_errors.hpp"

#include <array>

#include "backend/net/unicode_text.hpp"
#include "cli_text.hpp"
#include "platform/core/ascii.hpp"
#include "platform/core/error_kind.hpp"

namespace verdalin::ai_cli {

using platform::ErrorKind;
using platform::errorText;

namespace {

constexpr std::size_t kMessageCharacters = 400;
// Compared with lowered text, so entries must be lower case.
constexpr std::array<std::string_view, 6> kLoginWords = {"not logged in",   "unauthorized", "please run /login",
                                                         "invalid api key", "oauth token",  "authentication"};
constexpr std::array<std::string_view, 6> kLimitWords = {"usage limit", "limit reached",     "rate limit",
                                                         "rate_limit",  "too many requests", "hit your limit"};

template <std::size_t N>
bool saysAny(std::string_view text, const std::array<std::string_view, N>& words) {
  for (auto word : words)
    if (text.find(word) != std::string_view::npos) return true;
  return false;
}

}  // namespace

std::string classify_cli_error(std::string_view text, std::optional<std::uint64_t> status) {
  // Words beyond the first 400 characters do not count towards the kind.
  std::string message(net::firstCharacters(text, kMessageCharacters));
  std::string lower = platform::lowerAscii(message);
  // Login goes first: "unauthorized" with status 429 is a login error.
  if (saysAny(lower, kLoginWords) || status == 401 || status == 403) return errorText(ErrorKind::CliLogin, message);
  if (saysAny(lower, kLimitWords)) return errorText(ErrorKind::RateLimit, message);
  if (!status) return errorText(ErrorKind::BadRequest, message);
  if (*status == 429) return errorText(ErrorKind::RateLimit, message);
  // 404 gives BadRequest, 503 falls through to Server.
  if (*status < 500) return errorText(ErrorKind::BadRequest, message);
  return errorText(ErrorKind::Server, message);
}

std::string stopped_answer(const CliChildOutput& output) {
  // Without an exit code, as after a signal, "?" stands in.
  std::string code = output.exitCode ? std::to_string(*output.exitCode) : "?";
  return errorText(ErrorKind::BadResponse, "the CLI stopped (exit " + code + "): " + stderr_tail(output.standardError));
}

}  // namespace verdalin::ai_cli
