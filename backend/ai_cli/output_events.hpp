#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/json.hpp"

namespace verdalin::ai_cli {

/// Hands each line of a program's standard output that is JSON to `onEvent`, in order,
/// until it answers false. Other lines (banners, warnings) are passed over.
void read_output_events(std::string_view standardOutput, const std::function<bool(const platform::Json&)>& onEvent);

/// The field when it is text.
std::optional<std::string> text_field(const platform::Json& object, const char* key);

/// The field when it is a whole number of zero or more; 0 otherwise.
std::uint64_t count_field(const platform::Json& object, const char* key);

}  // namespace verdalin::ai_cli
