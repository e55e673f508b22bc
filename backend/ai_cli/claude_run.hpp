#pragma once
#include <chrono>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_child.hpp"
#include "cli_request.hpp"

namespace verdalin::ai_cli {

/// The request's system prompt, or a plain default when it is blank.
std::string claude_system_prompt(const CliRunRequest& request);

/// Claude Code's arguments for one request: print mode with JSON streams, no tools,
/// no sessions, no settings or MCP servers of the user's, the file that holds the
/// system prompt (never the prompt itself), and the model and schema when the request
/// has them. A model name outside the safe characters is refused.
std::expected<std::vector<std::string>, std::string> claude_arguments(const CliRunRequest& request,
                                                                      const std::filesystem::path& promptFile);

/// The one input line: a user message with the images first and then the text.
std::string claude_input(const CliRunRequest& request);

/// The answer from the first "result" event of the output.
std::expected<CliRunResult, std::string> read_claude_output(const CliChildOutput& output);

/// Runs Claude Code at `program` for the request in the shared work folder.
std::expected<CliRunResult, std::string> run_claude(const std::filesystem::path& tempFolder,
                                                    const std::filesystem::path& program,
                                                    const CliRunRequest& request, std::chrono::seconds timeLimit);

}  // namespace verdalin::ai_cli
