/*
 * Pins the exact text of both error builders, prefix included, so a changed word or a moved cut
 * shows up here. One table runs through the sorting of reported failures, and the other tests
 * cover the length limits at either end of a text. No program is started: the child output is
 * built by hand.
 */
#include "cli_errors.hpp"

#include <gtest/gtest.h>

namespace verdalin::ai_cli {
namespace {

struct Classified {
  const char* text;
  std::optional<std::uint64_t> status;
  const char* expected;
};

TEST(CliErrors, ReportedFailuresAreSortedByTheirWordsThenByStatus) {
  // Words outrank the status: "usage limit reached" stays rate_limit under 500, and login words
  // win even over limit words with 429. The status decides only when no known words are in the
  // text.
  for (const auto& c : {
           Classified{"Invalid API key · Please run /login", std::nullopt, "cli_login: Invalid API key · Please run /login"},
           Classified{"PLEASE RUN /LOGIN", 500, "cli_login: PLEASE RUN /LOGIN"},
           Classified{"OAuth token has expired", std::nullopt, "cli_login: OAuth token has expired"},
           Classified{"request refused", 401, "cli_login: request refused"},
           Classified{"request refused", 403, "cli_login: request refused"},
           Classified{"overloaded", 529, "server: overloaded"},
           Classified{"slow down", 429, "rate_limit: slow down"},
           Classified{"bad input", 400, "bad_request: bad input"},
           Classified{"bad input", std::nullopt, "bad_request: bad input"},
           Classified{"Claude AI usage limit reached", 500, "rate_limit: Claude AI usage limit reached"},
           Classified{"You've hit your limit", std::nullopt, "rate_limit: You've hit your limit"},
           Classified{"usage limit; authentication failed", 429, "cli_login: usage limit; authentication failed"},
       })
    EXPECT_EQ(classify_cli_error(c.text, c.status), c.expected) << c.text;
}

TEST(CliErrors, ALongMessageIsCutToItsFirst400Characters) {
  // "é" takes two bytes in UTF-8, so a cut at 400 bytes would keep 200 of them and fail here.
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "é";
  std::string first400;
  for (int i = 0; i < 400; ++i) first400 += "é";
  EXPECT_EQ(classify_cli_error(text, std::nullopt), "bad_request: " + first400);
  // Words past the cut no longer count.
  EXPECT_EQ(classify_cli_error(std::string(400, 'x') + " rate limit", 400), "bad_request: " + std::string(400, 'x'));
}

TEST(CliErrors, AStoppedProgramIsToldByItsExitCodeAndTheEndOfItsErrors) {
  // The newline must go before the last 300 characters are taken; the other way round only 299 of
  // the "b" would remain.
  CliChildOutput output{"", std::string(4700, 'a') + std::string(300, 'b') + "\n", 1};
  EXPECT_EQ(stopped_answer(output), "bad_response: the CLI stopped (exit 1): " + std::string(300, 'b'));
  output = CliChildOutput{"", "", -2};
  EXPECT_EQ(stopped_answer(output), "bad_response: the CLI stopped (exit -2): ");
  // Without an exit code the text shows "?".
  output = CliChildOutput{"", "killed", std::nullopt};
  EXPECT_EQ(stopped_answer(output), "bad_response: the CLI stopped (exit ?): killed");
}

}  // namespace
}  // namespace verdalin::ai_cli
