#include "cli_run.hpp"

#include "claude_run.hpp"
#include "codex_run.hpp"

namespace verdalin::ai_cli {

std::expected<CliRunResult, std::string> run_cli_request(const std::filesystem::path& tempFolder,
                                                         const CliSearchEnvironment& environment,
                                                         std::string_view kind,
                                                         const std::optional<std::string>& givenPath,
                                                         const CliRunRequest& request, std::chrono::seconds timeLimit) {
  auto program = find_cli_program(environment, kind, givenPath);
  if (!program) return std::unexpected(program.error());
  if (!*program) return std::unexpected("cli_missing: the program was not found");
  if (*cli_kind(kind) == CliKind::Codex) return run_codex(tempFolder, **program, request, timeLimit);
  return run_claude(tempFolder, **program, request, timeLimit);
}

}  // namespace verdalin::ai_cli
