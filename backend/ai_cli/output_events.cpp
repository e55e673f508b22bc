/*
 * Turns the text output of a command line program into JSON events and reads single fields from
 * them. The reader cuts the output into lines and passes each one that parses to the callback. The
 * two field helpers give an empty result, not an error, when a field is missing or of another
 * type.
 */
#include "output_events.hpp"

#include "backend/net/unicode_text.hpp"
#include "cli_text.hpp"
#include "platform/core/utf8.hpp"

namespace verdalin::ai_cli {

void read_output_events(std::string_view standardOutput, const std::function<bool(const platform::Json&)>& onEvent) {
  // Owns the cleaned text. `rest` and `line` are views into it, so it has to live as long as the
  // loop.
  std::string text = platform::withReplacementCharacters(standardOutput);
  std::string_view rest = text;
  while (!rest.empty()) {
    auto end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    // A last line without a line break is still read: `line` then takes all that is left, and the
    // empty `rest` ends the loop.
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = net::trimWhiteSpace(line);
    if (line.empty()) continue;
    // Read with the depth limit of page JSON: the output is not ours either.
    auto event = platform::parsePageJson(line);
    if (event && !onEvent(*event)) return;
  }
}

std::optional<std::string> text_field(const platform::Json& object, const char* key) {
  if (!object.is_object()) return std::nullopt;
  auto field = object.find(key);
  if (field == object.end() || !field->is_string()) return std::nullopt;
  return field->get<std::string>();
}

std::uint64_t count_field(const platform::Json& object, const char* key) {
  if (!object.is_object()) return 0;
  auto field = object.find(key);
  if (field == object.end()) return 0;
  if (field->is_number_unsigned()) return field->get<std::uint64_t>();
  // A number stored as signed still counts when it is not negative: 7 gives 7, -1 gives 0.
  if (field->is_number_integer() && field->get<std::int64_t>() >= 0) return field->get<std::uint64_t>();
  return 0;
}

}  // namespace verdalin::ai_cli
