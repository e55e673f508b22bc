#include "json.hpp"

#include "fast_json.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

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

/// A parser per thread keeps its buffers for the next call, unless a very large
/// call grew them: those are given back.
constexpr std::size_t kKeptParserBytes = 16 * 1024 * 1024;

static_assert(kPageJsonPadding >= simdjson::SIMDJSON_PADDING);

/// simdjson counts the document itself as a level.
constexpr std::size_t kFastReaderDepth = kMaxPageJsonDepth + 1;

/// Runs `read` with this thread's parser, held to the nesting bound; false when the parser could not be set up.
template <class Read>
bool withFastParser(Read read) {
  thread_local auto parser = std::make_unique<simdjson::dom::parser>();
  // Held to the nesting bound, the parser refuses deeper text itself: what it takes
  // needs no scan of its own. A parser given back is bounded again on its first call.
  if (parser->max_depth() != kFastReaderDepth &&
      parser->allocate(simdjson::dom::MINIMAL_DOCUMENT_CAPACITY, kFastReaderDepth) != simdjson::SUCCESS)
    return false;
  read(*parser);
  if (parser->capacity() > kKeptParserBytes) parser = std::make_unique<simdjson::dom::parser>();
  return true;
}

std::optional<Json> parseFast(std::string_view text, bool padded) {
  std::optional<Json> value;
  withFastParser([&](simdjson::dom::parser& parser) {
    // Without the padding the parser copies the text into a buffer of its own first.
    auto parsed = parser.parse(text.data(), text.size(), !padded);
    if (!parsed.error()) value = jsonOf(parsed.value_unsafe());
  });
  return value;
}

}  // namespace

/// The value as the JSON library reads it: integers from zero up are unsigned, the
/// later of two equal keys wins. The parser bounds the nesting this recursion walks.
Json jsonOf(simdjson::dom::element element) {
  using Type = simdjson::dom::element_type;
  switch (element.type()) {
    case Type::ARRAY: {
      simdjson::dom::array items = element.get_array().value_unsafe();
      Json::array_t array;
      array.reserve(items.size());
      for (auto item : items) array.push_back(jsonOf(item));
      return Json(std::move(array));
    }
    case Type::OBJECT: {
      Json object(Json::value_t::object);
      auto& fields = object.get_ref<Json::object_t&>();
      simdjson::dom::object members = element.get_object().value_unsafe();
      for (auto member : members) fields.insert_or_assign(std::string(member.key), jsonOf(member.value));
      return object;
    }
    case Type::INT64: {
      std::int64_t value = element.get_int64().value_unsafe();
      return value >= 0 ? Json(static_cast<std::uint64_t>(value)) : Json(value);
    }
    case Type::UINT64: return Json(element.get_uint64().value_unsafe());
    case Type::DOUBLE: return Json(element.get_double().value_unsafe());
    case Type::STRING: return Json(std::string(element.get_string().value_unsafe()));
    case Type::BOOL: return Json(element.get_bool().value_unsafe());
    case Type::NULL_VALUE: return Json(nullptr);
  }
  return Json();
}

bool readFastInto(simdjson::dom::document& document, std::string_view text, bool padded) {
  bool read = false;
  withFastParser([&](simdjson::dom::parser& parser) {
    read = !parser.parse_into_document(document, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), !padded)
                .error();
  });
  return read;
}

std::expected<Json, std::string> parsePageJson(std::string_view text, std::size_t readableAfter) {
  // Large batches arrive here: the fast reader takes what it can; text it refuses
  // (numbers past 64 bits, a byte order mark, nesting too deep, faults) goes to the
  // JSON library, whose verdict stands once the nesting is known to be within bounds.
  if (auto value = parseFast(text, readableAfter >= kPageJsonPadding)) return std::move(*value);
  return readWithLibrary(text);
}

std::expected<Json, std::string> readWithLibrary(std::string_view text) {
  if (nestingDepth(text, kMaxPageJsonDepth) > kMaxPageJsonDepth)
    return std::unexpected("invalid args: the arguments nest deeper than " + std::to_string(kMaxPageJsonDepth) +
                           " levels");
  auto parsed = Json::parse(text, nullptr, false);
  if (parsed.is_discarded()) return std::unexpected(std::string("invalid args: the arguments are not JSON"));
  return parsed;
}

}  // namespace verdalin::platform
