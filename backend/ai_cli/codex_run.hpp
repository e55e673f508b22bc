#pragma once
#include <chrono>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_child.hpp"
#include "cli_request.hpp"

namespace verdalin::ai_cli {

/// The file name an image gets in a run's folder: "img-{n}.{ext}", the extension by media type.
std::string codex_image_name(std::size_t index, std::string_view mediaType);

/// Codex's arguments: a read-only sandbox without web search, user configuration, rules
/// or any tool-like feature, the images by their file names, and the prompt from standard input.
std::vector<std::string> codex_arguments(const std::vector<std::string>& imageNames);

/// The prompt: the system text, the instruction to answer from the text alone, the
/// text, and the schema to answer in when there is one.
std::string codex_input(const CliRunRequest& request);

/// The answer from the events of the output: the last agent message, else the last error.
std::expected<CliRunResult, std::string> read_codex_output(const CliChildOutput& output);

/// Runs Codex at `program` for the request in a folder of its own inside the shared work
/// folder, which holds the run's images and is removed when the run ends.
std::expected<CliRunResult, std::string> run_codex(const std::filesystem::path& tempFolder,
                                                   const std::filesystem::path& program,
                                                   const CliRunRequest& request, std::chrono::seconds timeLimit);

}  // namespace verdalin::ai_cli
