#pragma once
#include <nlohmann/json.hpp>

namespace verdalin::platform {
using Json = nlohmann::json;
}
