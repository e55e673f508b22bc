#include "json.hpp"

#include <algorithm>

namespace verdalin::platform {
namespace {

/// The deepest nesting of arrays and objects in the text, counting brackets
/// outside strings; stops counting once past `limit`.
std::size_t nestingDepth(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  std::size_t deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      if (deepest > limit) return deepest;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

std::expected<Json, std::string> parsePageJson(std::string_view text) {
  if (nestingDepth(text, kMaxPageJsonDepth) > kMaxPageJsonDepth)
    return std::unexpected("invalid args: the arguments nest deeper than " + std::to_string(kMaxPageJsonDepth) +
                           " levels");
  auto parsed = Json::parse(text, nullptr, false);
  if (parsed.is_discarded()) return std::unexpected(std::string("invalid args: the arguments are not JSON"));
  return parsed;
}

}  // namespace verdalin::platform
