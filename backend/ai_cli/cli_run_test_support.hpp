#pragma once
// Test support for the runs through Claude Code and Codex.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "cli_child.hpp"
#include "cli_run.hpp"
#include "platform/core/scratch_folder.hpp"

namespace verdalin::ai_cli::testing {

/// A request of just a system text and a text.
inline CliRunRequest runRequest(std::string system, std::string text) {
  CliRunRequest made;
  made.system = std::move(system);
  made.text = std::move(text);
  return made;
}

/// What a program printed and how it ended.
inline CliChildOutput printed(std::string output, std::optional<std::int32_t> exitCode = 0, std::string error = "") {
  return CliChildOutput{std::move(output), std::move(error), exitCode};
}

/// A scratch folder for one run: its temporary folder, the notes of a recording program
/// ("records") and a home and program search path ("bin") of its own.
class CliRunTest : public ::testing::Test {
 protected:
  verdalin::testing::ScratchFolder scratch;
  std::filesystem::path temp = scratch.path() / "temp";
  std::filesystem::path records = scratch.path() / "records";
  CliSearchEnvironment environment{(scratch.path() / "home").string(), std::nullopt, std::nullopt,
                                   (scratch.path() / "bin").string()};
};

}  // namespace verdalin::ai_cli::testing
