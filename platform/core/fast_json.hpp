#pragma once
#include <simdjson.h>

#include <string_view>

#include "json.hpp"

namespace verdalin::platform {

/// The value as the JSON library would hold it: integers from zero up unsigned, the later of two equal keys kept.
Json jsonOf(simdjson::dom::element element);

/// Reads the page's JSON text into `document` with the fast reader, held to the
/// nesting bound; false when it refuses the text (then the JSON library decides).
/// `padded`: kPageJsonPadding readable bytes follow the text, so it is read where it lies.
bool readFastInto(simdjson::dom::document& document, std::string_view text, bool padded);

}  // namespace verdalin::platform
