#pragma once
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "app.hpp"
#include "command_call.hpp"
#include "json.hpp"

namespace verdalin::platform {

/// Reads a command's arguments from its call. Every failure is worded as the page
/// receives it: "invalid args `key` for command `name`: reason".
class ArgumentReader {
 public:
  ArgumentReader(CommandCall& call, std::string_view command) : call_(call), command_(command) {}

  /// The value under `key`; nothing when absent. A bytes payload fails.
  std::expected<const Json*, std::string> lookup(std::string_view key) const;
  /// As `lookup`, for a reader that moves the value out of the call instead of
  /// copying it; the call is read once, so nothing looks at it afterwards.
  std::expected<Json*, std::string> lookupToMove(std::string_view key) const;
  /// The arguments as the page sent them; null when the call holds a JSON value or bytes.
  std::shared_ptr<PageArguments> pageArguments() const;
  /// The bytes sent beside the arguments, moved out of the call; nothing when none were.
  std::optional<Bytes> takeAttached() const { return std::exchange(call_.attached, std::nullopt); }
  std::string invalid(std::string_view key, std::string_view reason) const;
  std::string missing(std::string_view key) const;
  const CommandCall& call() const { return call_; }
  std::string_view command() const { return command_; }

 private:
  CommandCall& call_;
  std::string_view command_;
};

/// Describes a mismatch the way the JSON reader words it: "invalid type: string \"x\", expected u64".
std::string describeMismatch(const Json& found, std::string_view expected);

/// How one JSON value becomes an argument of type T.
template <class T>
struct FromJson;

template <>
struct FromJson<std::string> {
  static std::expected<std::string, std::string> read(const Json& value) {
    if (!value.is_string()) return std::unexpected(describeMismatch(value, "a string"));
    return value.get<std::string>();
  }
  static std::expected<std::string, std::string> take(Json&& value) {
    if (!value.is_string()) return std::unexpected(describeMismatch(value, "a string"));
    return std::move(value.get_ref<std::string&>());
  }
};

template <>
struct FromJson<bool> {
  static std::expected<bool, std::string> read(const Json& value) {
    if (!value.is_boolean()) return std::unexpected(describeMismatch(value, "a boolean"));
    return value.get<bool>();
  }
};

/// A whole number from 0 to the type's maximum; fractions and exponents are refused.
template <class Unsigned>
std::expected<Unsigned, std::string> readUnsigned(const Json& value, std::string_view expected) {
  bool whole = value.is_number_unsigned() || (value.is_number_integer() && value.get<std::int64_t>() >= 0);
  if (whole && value.get<std::uint64_t>() <= std::numeric_limits<Unsigned>::max()) return value.get<Unsigned>();
  return std::unexpected(describeMismatch(value, expected));
}

template <>
struct FromJson<std::uint64_t> {
  static std::expected<std::uint64_t, std::string> read(const Json& value) {
    return readUnsigned<std::uint64_t>(value, "u64");
  }
};

template <>
struct FromJson<std::uint32_t> {
  static std::expected<std::uint32_t, std::string> read(const Json& value) {
    return readUnsigned<std::uint32_t>(value, "u32");
  }
};

/// Reads T from a value the caller gives up: a reader with `take` moves the parts
/// it keeps out of the value instead of copying them.
template <class T>
std::expected<T, std::string> takeFromJson(Json&& value) {
  if constexpr (requires { FromJson<T>::take(std::move(value)); }) return FromJson<T>::take(std::move(value));
  else return FromJson<T>::read(value);
}

template <>
struct FromJson<Json> {
  static std::expected<Json, std::string> read(const Json& value) { return value; }
  static std::expected<Json, std::string> take(Json&& value) { return std::move(value); }
};

/**
 * Reads T straight from the arguments as the page sent them, for a type whose
 * values are large (a batch's rows): `take(arguments, key)` answers nothing when it
 * leaves the argument to the JSON reading, which then reports any fault. Specialised
 * beside such a type; without a specialisation every argument is read as JSON.
 */
template <class T>
struct FromPageArguments {};

/// A record argument whose fields its owner reads; it must be a JSON object.
struct JsonRecord {
  Json value;
};

template <>
struct FromJson<JsonRecord> {
  static std::expected<JsonRecord, std::string> read(const Json& value) {
    if (!value.is_object()) return std::unexpected(describeMismatch(value, "a map"));
    return JsonRecord{value};
  }
};

/// A [name, value] pair of texts.
template <>
struct FromJson<std::pair<std::string, std::string>> {
  static std::expected<std::pair<std::string, std::string>, std::string> read(const Json& value) {
    if (!value.is_array() || value.size() != 2) return std::unexpected(describeMismatch(value, "a tuple of size 2"));
    auto name = FromJson<std::string>::read(value[0]);
    if (!name) return std::unexpected(name.error());
    auto text = FromJson<std::string>::read(value[1]);
    if (!text) return std::unexpected(text.error());
    return std::pair{std::move(*name), std::move(*text)};
  }
};

template <class T>
struct FromJson<std::vector<T>> {
  static std::expected<std::vector<T>, std::string> read(const Json& value) {
    return readEach(value, [](const Json& element) { return FromJson<T>::read(element); });
  }

  static std::expected<std::vector<T>, std::string> take(Json&& value) {
    // A list of plain values is the array the parser built, handed over whole.
    if constexpr (std::is_same_v<T, Json>) {
      if (!value.is_array()) return std::unexpected(describeMismatch(value, "a sequence"));
      return std::move(value.get_ref<Json::array_t&>());
    } else {
      return readEach(value, [](Json& element) { return takeFromJson<T>(std::move(element)); });
    }
  }

 private:
  template <class Value, class ReadElement>
  static std::expected<std::vector<T>, std::string> readEach(Value& value, ReadElement readElement) {
    if (!value.is_array()) return std::unexpected(describeMismatch(value, "a sequence"));
    std::vector<T> out;
    out.reserve(value.size());
    for (auto& element : value) {
      auto item = readElement(element);
      if (!item) return std::unexpected(item.error());
      out.push_back(std::move(*item));
    }
    return out;
  }
};

namespace arg {

/// The application, handed to the body as `App&`; never read from the arguments object.
struct AppHandle {};

/// A shared state looked up by its type and handed to the body as `State&`; never read
/// from the arguments object.
template <class State>
struct Shared {
  std::string_view key;
};

/// The application's temporary folder, handed to the body as a path; never read from
/// the arguments object.
struct TempFolder {};

/// A JSON argument under `key`, converted to T.
template <class T>
struct Value {
  std::string_view key;
};

/// A JSON argument under `key`, moved out of the call into T: for large arguments,
/// whose values are then not copied a second time.
template <class T>
struct Moved {
  std::string_view key;
};

/// A JSON argument that may be absent or null.
template <class T>
struct Optional {
  std::string_view key;
};

/// Bytes of the call: those sent beside the arguments, else the canonical Base64 text
/// under `key` decoded, as a transport that carries text only sends them.
struct SentBytes {
  std::string_view key;
};

/// A progress channel the page created.
struct Progress {
  std::string_view key;
};

/// The label of the window whose page made the call; never read from the arguments object.
struct CallerWindow {};

/// The application as a body receives it: it becomes the `App&` the body takes.
struct AppRef {
  App* app;
  operator App&() const { return *app; }
};

/// A shared state as a body receives it: it becomes the `State&` the body takes, and
/// keeps the state alive until the body has run.
template <class State>
struct SharedRef {
  std::shared_ptr<State> state;
  operator State&() const { return *state; }
};

inline std::expected<AppRef, std::string> extract(const ArgumentReader& reader, AppHandle) {
  return AppRef{reader.call().app};
}

inline std::expected<std::filesystem::path, std::string> extract(const ArgumentReader& reader, TempFolder) {
  return reader.call().app->folders().temp;
}

inline std::expected<std::string, std::string> extract(const ArgumentReader& reader, CallerWindow) {
  return reader.call().window;
}

template <class State>
std::expected<SharedRef<State>, std::string> extract(const ArgumentReader& reader, Shared<State> wanted) {
  auto state = reader.call().app->states().template get<State>();
  if (!state)
    return std::unexpected("state not managed for field `" + std::string(wanted.key) + "` on command `" +
                           std::string(reader.command()) + "`. You must call `.manage()` before using this command");
  return SharedRef<State>{std::move(state)};
}

/// The argument `found` under `key` as `read` makes it; an absent one fails as missing.
template <class Found, class Read>
auto readRequired(const ArgumentReader& reader, std::string_view key, std::expected<Found*, std::string> found,
                  Read read) -> decltype(read(**found)) {
  if (!found) return std::unexpected(found.error());
  if (*found == nullptr) return std::unexpected(reader.invalid(key, reader.missing(key)));
  auto value = read(**found);
  if (!value) return std::unexpected(reader.invalid(key, value.error()));
  return value;
}

template <class T>
std::expected<T, std::string> extract(const ArgumentReader& reader, Value<T> wanted) {
  return readRequired(reader, wanted.key, reader.lookup(wanted.key),
                      [](const Json& value) { return FromJson<T>::read(value); });
}

template <class T>
std::expected<T, std::string> extract(const ArgumentReader& reader, Moved<T> wanted) {
  if constexpr (requires { FromPageArguments<T>::take(reader.pageArguments(), wanted.key); }) {
    if (auto page = reader.pageArguments())
      if (auto read = FromPageArguments<T>::take(page, wanted.key)) {
        if (!*read) return std::unexpected(reader.invalid(wanted.key, read->error()));
        return std::move(**read);
      }
  }
  return readRequired(reader, wanted.key, reader.lookupToMove(wanted.key),
                      [](Json& value) { return takeFromJson<T>(std::move(value)); });
}

template <class T>
std::expected<std::optional<T>, std::string> extract(const ArgumentReader& reader, Optional<T> wanted) {
  auto found = reader.lookup(wanted.key);
  if (!found) return std::unexpected(found.error());
  if (*found == nullptr || (*found)->is_null()) return std::optional<T>{};
  auto value = FromJson<T>::read(**found);
  if (!value) return std::unexpected(reader.invalid(wanted.key, value.error()));
  return std::optional<T>(std::move(*value));
}

std::expected<ProgressSender, std::string> extract(const ArgumentReader& reader, Progress wanted);

std::expected<Bytes, std::string> extract(const ArgumentReader& reader, SentBytes wanted);

}  // namespace arg

namespace detail {

template <class T>
inline constexpr bool isExpected = false;
template <class V, class E>
inline constexpr bool isExpected<std::expected<V, E>> = true;

/// The answer of a body's result: an expected value or its error text, a command answer
/// as it stands, or the value of a body that cannot fail.
template <class Result>
CommandAnswer toAnswer(Result&& result) {
  using R = std::remove_cvref_t<Result>;
  if constexpr (std::is_same_v<R, CommandAnswer>) {
    return std::forward<Result>(result);
  } else if constexpr (!isExpected<R>) {
    return toAnswer(std::expected<R, std::string>(std::forward<Result>(result)));
  } else {
    using V = typename R::value_type;
    if (!result) return ErrorText{std::move(result.error())};
    if constexpr (std::is_void_v<V>) return Json(nullptr);
    else if constexpr (std::is_same_v<V, Bytes>) return std::move(*result);
    else if constexpr (std::is_same_v<V, Json>) return std::move(*result);
    else if constexpr (std::is_same_v<V, JsonText>) return std::move(*result);
    else return Json(std::move(*result));
  }
}

/// A call whose arguments are read: running it runs the body and gives the answer.
using PreparedCall = std::function<CommandAnswer()>;

/// A body without a result answers null.
template <class Body, class Done>
std::expected<PreparedCall, ErrorText> extractThen(const ArgumentReader&, const Body& body, Done&& done) {
  return PreparedCall([body, args = std::forward<Done>(done)]() mutable -> CommandAnswer {
    if constexpr (std::is_void_v<decltype(std::apply(body, std::move(args)))>) {
      std::apply(body, std::move(args));
      return Json(nullptr);
    } else {
      return toAnswer(std::apply(body, std::move(args)));
    }
  });
}

template <class Body, class Done, class Spec, class... Rest>
std::expected<PreparedCall, ErrorText> extractThen(const ArgumentReader& reader, const Body& body, Done&& done,
                                                   const Spec& wanted, const Rest&... rest) {
  auto value = arg::extract(reader, wanted);
  if (!value) return std::unexpected(ErrorText{std::move(value.error())});
  return extractThen(reader, body, std::tuple_cat(std::forward<Done>(done), std::make_tuple(std::move(*value))),
                     rest...);
}

}  // namespace detail

using detail::PreparedCall;

/// Reads the arguments in the order given, stopping at the first failure, and binds
/// them to the body; the body runs when the prepared call is run.
template <class Body, class... Specs>
std::expected<PreparedCall, ErrorText> prepareCall(CommandCall& call, std::string_view command, const Body& body,
                                                   const Specs&... specs) {
  ArgumentReader reader(call, command);
  return detail::extractThen(reader, body, std::tuple<>{}, specs...);
}

}  // namespace verdalin::platform
