#pragma once
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/command_answer.hpp"
#include "platform/core/command_arguments.hpp"
#include "platform/core/json.hpp"

namespace verdalin::ai_cli {

/// One image of a request: its media type and its bytes in standard Base64.
struct CliImage {
  std::string mediaType;
  std::string data;
};

/// One AI request for a command-line program; `text` is already redacted by the page.
struct CliRunRequest {
  std::string system;
  std::string text;
  std::vector<CliImage> images;
  /// The JSON schema the answer must match.
  std::optional<platform::Json> schema;
  /// Passed to Claude Code only.
  std::optional<std::string> model;
};

/// The answer of a program, with what it reported of its use.
struct CliRunResult {
  std::string text;
  platform::Json structured;  // null when the program gave none
  std::optional<std::string> model;
  std::uint64_t inputTokens = 0;
  std::uint64_t outputTokens = 0;
  std::string stopReason;
};

/// The result as the page reads it, keys in the order text, structured, model,
/// inputTokens, outputTokens, stopReason.
platform::JsonText cli_run_result_json(const CliRunResult& result);

}  // namespace verdalin::ai_cli

/// The `request` argument of `ai_cli_run`, read field by field.
template <>
struct verdalin::platform::FromJson<verdalin::ai_cli::CliRunRequest> {
  static std::expected<verdalin::ai_cli::CliRunRequest, std::string> read(const Json& value);
};
