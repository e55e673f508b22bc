/*
 * Reports whether a program is installed, starts and is logged in, by running it with short status
 * commands. The lookup comes first, then the version check, and only a program that passes both is
 * asked about its login, in the way its kind needs. What cannot be told stays empty and reaches
 * the page as null, so an unknown login is never shown as logged out.
 */
#include "cli_status.hpp"

#include "backend/net/unicode_text.hpp"
#include "cli_text.hpp"
#include "platform/core/ascii.hpp"
#include "platform/core/json.hpp"
#include "platform/core/utf8.hpp"
#include "work_folder.hpp"

namespace verdalin::ai_cli {
namespace {

using platform::withReplacementCharacters;

constexpr const char* kDoesNotStart = "the program does not start";

std::expected<CliChildOutput, std::string> check(const std::filesystem::path& tempFolder,
                                                 const std::filesystem::path& program,
                                                 std::vector<std::string> arguments) {
  return run_cli_in_work_folder(tempFolder, program, arguments, std::nullopt, kCliCheckTimeLimit);
}

/// "claude auth status" prints JSON with a boolean "loggedIn", whatever its exit code.
std::optional<bool> claudeLoggedIn(const std::filesystem::path& tempFolder, const std::filesystem::path& program) {
  // A failed run, output that is not a JSON object and a missing flag all give no answer instead
  // of false.
  auto run = check(tempFolder, program, {"auth", "status"});
  if (!run) return std::nullopt;
  auto answer = platform::parsePageJson(run->standardOutput);
  if (!answer || !answer->is_object()) return std::nullopt;
  auto flag = answer->find("loggedIn");
  // The text "true" is not accepted as a flag; it leaves the state unknown.
  if (flag == answer->end() || !flag->is_boolean()) return std::nullopt;
  return flag->get<bool>();
}

}  // namespace

platform::JsonText cli_status_json(const CliStatus& status) {
  auto optionalText = [](const std::optional<std::string>& text) {
    return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
  };
  nlohmann::ordered_json out;
  out["found"] = status.found;
  out["path"] = optionalText(status.path);
  out["version"] = optionalText(status.version);
  out["loggedIn"] = status.loggedIn ? nlohmann::ordered_json(*status.loggedIn) : nlohmann::ordered_json(nullptr);
  out["detail"] = optionalText(status.detail);
  // Version text comes from the program, so invalid UTF-8 is replaced here too instead of making
  // dump throw.
  return platform::JsonText{out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)};
}

LoginState codex_login_state(const std::filesystem::path& tempFolder, const std::filesystem::path& program) {
  auto run = check(tempFolder, program, {"login", "status"});
  if (!run) return LoginState::Unknown;
  // The message may come on either stream, so both are searched as one text in lower case.
  std::string said = platform::lowerAscii(withReplacementCharacters(run->standardOutput) +
                                          withReplacementCharacters(run->standardError));
  // "not logged in" contains "logged in", so the longer phrase must be looked for as well, or a
  // logged-out program would pass as logged in.
  bool saysNot = said.find("not logged in") != std::string::npos;
  // Logged in needs exit code 0 as well as the words, while "not logged in" is believed with any
  // exit code. "Logged in" with exit code 1 is therefore Unknown.
  if (run->exitCode == 0 && !saysNot && said.find("logged in") != std::string::npos) return LoginState::LoggedIn;
  return saysNot ? LoginState::NotLoggedIn : LoginState::Unknown;
}

std::expected<CliStatus, std::string> cli_status(const std::filesystem::path& tempFolder,
                                                 const CliSearchEnvironment& environment, std::string_view kind,
                                                 const std::optional<std::string>& givenPath) {
  auto program = find_cli_program(environment, kind, givenPath);
  if (!program) return std::unexpected(program.error());
  // A program that is not there is a normal status and not an error.
  if (!*program) return CliStatus{};

  CliStatus status;
  status.found = true;
  // A file name on Unix can hold any bytes, so it is made valid text before it goes to the page.
  status.path = withReplacementCharacters((*program)->native());
  auto version = check(tempFolder, **program, {"--version"});
  // A program that fails here is still reported as found, with its path, but its login is not
  // checked.
  if (!version || version->exitCode != 0) {
    status.detail = kDoesNotStart;
    return status;
  }
  status.version = std::string(net::trimWhiteSpace(withReplacementCharacters(version->standardOutput)));
  if (*cli_kind(kind) == CliKind::Codex) {
    LoginState state = codex_login_state(tempFolder, **program);
    // Unknown leaves the field unset; comparing without this test would turn it into false.
    if (state != LoginState::Unknown) status.loggedIn = state == LoginState::LoggedIn;
  } else {
    status.loggedIn = claudeLoggedIn(tempFolder, **program);
  }
  return status;
}

}  // namespace verdalin::ai_cli
