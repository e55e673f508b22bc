#pragma once
#include <simdjson.h>

#include <expected>
#include <string>
#include <string_view>

#include "json.hpp"

namespace verdalin::platform {

/// The value as the JSON library would hold it: integers from zero up unsigned, the later of two equal keys kept.
Json jsonOf(simdjson::dom::element element);

/// Reads the page's JSON text into `document` with the fast reader, held to the
/// nesting bound; false when it refuses the text (then the JSON library decides).
/// `padded`: kPageJsonPadding readable bytes follow the text, so it is read where it lies.
bool readFastInto(simdjson::dom::document& document, std::string_view text, bool padded);

/// Reads text the fast reader refused with the JSON library, held to the nesting
/// bound first; its verdict, and its error texts, are those of `parsePageJson`.
std::expected<Json, std::string> readWithLibrary(std::string_view text);

}  // namespace verdalin::platform
