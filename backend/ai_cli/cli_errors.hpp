#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli_child.hpp"

namespace verdalin::ai_cli {

/// The error text for what a program reported as its failure, by the words in it and
/// the provider's HTTP status when the program passed one on: a login, a usage limit,
/// the provider's fault, or else the request.
std::string classify_cli_error(std::string_view message, std::optional<std::uint64_t> status);

/// The error text for a program that stopped without an answer: its exit code and
/// the end of what it wrote to standard error.
std::string stopped_answer(const CliChildOutput& output);

}  // namespace verdalin::ai_cli
