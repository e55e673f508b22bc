#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace verdalin::platform {
using Json = nlohmann::json;

/// JSON text for the page. Text that is not UTF-8 (a file name, say) becomes
/// U+FFFD instead of failing the whole answer.
inline std::string jsonText(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace verdalin::platform
