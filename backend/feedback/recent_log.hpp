#pragma once
#include <cstdint>
#include <string>

#include "platform/core/app.hpp"

namespace verdalin::feedback {

/// The last `lines` lines of the log file joined by line feeds; the empty text
/// when the file cannot be read. Never fails.
std::string read_recent_log(const platform::App& app, std::uint64_t lines);

}  // namespace verdalin::feedback
