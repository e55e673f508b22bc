/*
 * Joins the status query and the run of a request to their JSON answers, so that callers get
 * either a JSON text or an error text. Both commands work alike: the body takes the current search
 * environment, calls the function that does the work, passes its error on unchanged or converts
 * its result, and asTask turns a thrown exception into an error.
 */
#include "cli_commands.hpp"

#include <exception>

#include "cli_run.hpp"
#include "cli_status.hpp"
#include "platform/core/error_kind.hpp"

namespace verdalin::ai_cli {

using platform::ErrorKind;
using platform::errorText;

namespace {

/// A body that failed itself (no memory, no thread to read a pipe) answers as a failed task.
template <class Body>
auto asTask(Body&& body) -> decltype(body()) {
  // Exceptions not derived from std::exception still pass through.
  try {
    return body();
  } catch (const std::exception& failure) {
    return std::unexpected(errorText(ErrorKind::Network, failure.what()));
  }
}

}  // namespace

std::expected<platform::JsonText, std::string> ai_cli_status(const std::filesystem::path& tempFolder,
                                                             const std::string& kind,
                                                             const std::optional<std::string>& path) {
  // The return type is spelled out because the two returns have different types, and asTask takes
  // its own from it.
  return asTask([&]() -> std::expected<platform::JsonText, std::string> {
    auto status = cli_status(tempFolder, current_search_environment(), kind, path);
    if (!status) return std::unexpected(status.error());
    return cli_status_json(*status);
  });
}

std::expected<platform::JsonText, std::string> ai_cli_run(const std::filesystem::path& tempFolder,
                                                          const std::string& kind,
                                                          const std::optional<std::string>& path,
                                                          const CliRunRequest& request) {
  return asTask([&]() -> std::expected<platform::JsonText, std::string> {
    auto result = run_cli_request(tempFolder, current_search_environment(), kind, path, request, kCliRunTimeLimit);
    if (!result) return std::unexpected(result.error());
    return cli_run_result_json(*result);
  });
}

}  // namespace verdalin::ai_cli
