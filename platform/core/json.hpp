#pragma once
#include <nlohmann/json.hpp>
#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

namespace verdalin::platform {
using Json = nlohmann::json;

/// JSON text for the page. Text that is not UTF-8 (a file name, say) becomes
/// U+FFFD instead of failing the whole answer.
inline std::string jsonText(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

/// How deep arrays and objects may nest in JSON the page sends. The page's own
/// calls nest fewer than ten levels; copying, printing and converting a value walk
/// it recursively, and 512 levels keep those walks far inside any thread's stack.
inline constexpr std::size_t kMaxPageJsonDepth = 512;

/// Bytes that, readable past the end of a text, spare the parser a copy of it.
inline constexpr std::size_t kPageJsonPadding = 64;

/// Reads JSON the page sent: call arguments, call envelopes, test answers. Refuses
/// text that is not JSON, or nests deeper than kMaxPageJsonDepth, before anything
/// recursive touches it. `readableAfter`: how many written bytes follow the text in
/// the caller's buffer; with kPageJsonPadding of them a large text is read where it lies.
std::expected<Json, std::string> parsePageJson(std::string_view text, std::size_t readableAfter = 0);

}  // namespace verdalin::platform
