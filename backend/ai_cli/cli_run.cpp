/*
 * Looks the program up and hands the request to the runner of its kind, passing errors on
 * unchanged.
 */
#include "cli_run.hpp"

#include "claude_run.hpp"
#include "codex_run.hpp"
#include "platform/core/error_kind.hpp"

namespace verdalin::ai_cli {

using platform::ErrorKind;
using platform::errorText;

std::expected<CliRunResult, std::string> run_cli_request(const std::filesystem::path& tempFolder,
                                                         const CliSearchEnvironment& environment,
                                                         std::string_view kind,
                                                         const std::optional<std::string>& givenPath,
                                                         const CliRunRequest& request, std::chrono::seconds timeLimit) {
  auto program = find_cli_program(environment, kind, givenPath);
  if (!program) return std::unexpected(program.error());
  // The lookup succeeded but found no file, which gets an error kind of its own, apart from a
  // refused kind or path.
  if (!*program) return std::unexpected(errorText(ErrorKind::CliMissing, "the program was not found"));
  // Reading the kind again cannot fail: find_cli_program has already refused every name that
  // cli_kind does not know.
  if (*cli_kind(kind) == CliKind::Codex) return run_codex(tempFolder, **program, request, timeLimit);
  return run_claude(tempFolder, **program, request, timeLimit);
}

}  // namespace verdalin::ai_cli
