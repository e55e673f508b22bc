/*
 * Finds a command's arguments in its call and words the failures. ArgumentReader hides whether the
 * payload is JSON, the page's own arguments or raw bytes, and the extract functions build on it to
 * turn a key into a progress channel or into bytes. An absent key is a null pointer, not an error,
 * so each extract decides whether the argument is required.
 */
#include "command_arguments.hpp"

#include "canonical_base64.hpp"
#include "page_arguments.hpp"

namespace verdalin::platform {

std::expected<const Json*, std::string> ArgumentReader::lookup(std::string_view key) const {
  return lookupToMove(key);
}

std::expected<Json*, std::string> ArgumentReader::lookupToMove(std::string_view key) const {
  // A bytes payload has no keys, so this is an error and not an absent argument; an optional
  // argument fails here too.
  if (std::holds_alternative<Bytes>(call_.payload))
    return std::unexpected(invalid(key, "command " + std::string(command_) + " expected a value for key " +
                                            std::string(key) + " but the IPC call used a bytes payload"));
  if (auto* page = std::get_if<std::shared_ptr<PageArguments>>(&call_.payload)) return (*page)->field(key);
  auto& args = std::get<Json>(call_.payload);
  // Arguments that are not an object count as having no keys, so a required one is reported as
  // missing.
  if (!args.is_object()) return nullptr;
  auto found = args.find(key);
  if (found == args.end()) return nullptr;
  // Points into the call's own payload, so it holds only while the call lives and that value is
  // left in place.
  return &*found;
}

std::shared_ptr<PageArguments> ArgumentReader::pageArguments() const {
  auto* page = std::get_if<std::shared_ptr<PageArguments>>(&call_.payload);
  return page ? *page : nullptr;
}

std::string ArgumentReader::invalid(std::string_view key, std::string_view reason) const {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command_) + "`: " + std::string(reason);
}

std::string ArgumentReader::missing(std::string_view key) const {
  return "command " + std::string(command_) + " missing required key " + std::string(key);
}

std::string describeMismatch(const Json& found, std::string_view expected) {
  std::string what;
  switch (found.type()) {
    case Json::value_t::null: what = "null"; break;
    case Json::value_t::boolean: what = std::string("boolean `") + (found.get<bool>() ? "true" : "false") + "`"; break;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      what = "integer `" + found.dump() + "`";
      break;
    case Json::value_t::number_float: what = "floating point `" + found.dump() + "`"; break;
    case Json::value_t::string: what = "string " + found.dump(); break;
    case Json::value_t::array: what = "sequence"; break;
    case Json::value_t::object: what = "map"; break;
    default: what = "value"; break;
  }
  // A number of the right kind that does not fit is a wrong value, not a wrong type: -5 gives
  // "invalid value: integer `-5`, expected u64", while 1.5 gives "invalid type".
  bool integerOutOfRange = found.is_number_integer() && (expected == "u64" || expected == "u32");
  return std::string(integerOutOfRange ? "invalid value: " : "invalid type: ") + what + ", expected " +
         std::string(expected);
}

namespace arg {

std::expected<ProgressSender, std::string> extract(const ArgumentReader& reader, Progress wanted) {
  auto found = reader.lookup(wanted.key);
  if (!found) return std::unexpected(found.error());
  if (*found == nullptr) return std::unexpected(reader.invalid(wanted.key, reader.missing(wanted.key)));
  // A call without an opener and an opener that yields no sender both end in the same "invalid
  // channel reference" error.
  if (reader.call().openChannel) {
    if (auto sender = reader.call().openChannel(**found)) return *sender;
  }
  return std::unexpected(reader.invalid(wanted.key, "invalid channel reference " + (*found)->dump()));
}

std::expected<Bytes, std::string> extract(const ArgumentReader& reader, SentBytes wanted) {
  // Attached bytes win over the text under the key. They are moved out, so a second request on the
  // same call would look for the text.
  if (auto attached = reader.takeAttached()) return std::move(*attached);
  auto text = extract(reader, Moved<std::string>{wanted.key});
  if (!text) return std::unexpected(text.error());
  // A decoding error goes back as it is, without the "invalid args" wording that a missing or
  // mistyped text gets.
  return decodeCanonicalBase64(*text);
}

}  // namespace arg
}  // namespace verdalin::platform
