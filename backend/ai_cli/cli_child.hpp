#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace verdalin::ai_cli {

/// What a finished child wrote and how it ended. A child killed by a signal has no exit code.
struct CliChildOutput {
  std::string standardOutput;
  std::string standardError;
  std::optional<std::int32_t> exitCode;
};

/// Standard output beyond this ends the run as an unusable answer ("bad_response", a
/// kind the page knows): no answer of the programs comes near it, and a runaway child
/// must not fill the memory.
inline constexpr std::size_t kMaxCliOutputBytes = 32u << 20;
/// Of standard error only the end is kept; the callers read only its tail.
inline constexpr std::size_t kKeptCliErrorBytes = 1u << 20;

/// Runs `program` (an absolute path, never looked up or handed to a shell) with
/// `arguments` as they stand, in `workingFolder`, in a process group of its own.
/// The child gets this process's environment without the AI providers' keys, the
/// input on its standard input (or the null device when there is none). It is killed
/// when `timeLimit` passes, and whatever it started, also in groups or sessions of its
/// own, is killed when the call returns.
std::expected<CliChildOutput, std::string> run_cli_child(const std::filesystem::path& program,
                                                         const std::vector<std::string>& arguments,
                                                         const std::filesystem::path& workingFolder,
                                                         std::optional<std::string_view> input,
                                                         std::chrono::seconds timeLimit);

}  // namespace verdalin::ai_cli
