#pragma once
#include <simdjson.h>

#include <cstddef>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "json.hpp"

namespace verdalin::platform {

/// A call's arguments as the page sent them. The fast reader keeps them in a
/// document of its own, and each argument becomes a JSON value only when a command
/// asks for it: a large argument (a batch's rows) can be read where it lies and
/// never be copied into JSON values at all. Text the fast reader refuses is read
/// by the JSON library, as `parsePageJson` does, and held as one JSON value.
class PageArguments {
 public:
  static std::expected<std::shared_ptr<PageArguments>, std::string> parse(std::string_view text,
                                                                          std::size_t readableAfter = 0);
  explicit PageArguments(Json whole) : json_(std::move(whole)), whole_(true) {}

  /// The argument under `key` as a JSON value, made once; null when absent or when the arguments are no object.
  Json* field(std::string_view key);
  /// The arguments as one JSON value.
  const Json& whole();
  /// The argument under `key` as the fast reader holds it; nothing when absent, when
  /// the JSON library read the text, or when a JSON value was made of it already.
  /// Valid as long as these arguments are.
  std::optional<simdjson::dom::element> element(std::string_view key) const;

 private:
  PageArguments() = default;
  std::optional<simdjson::dom::element> member(std::string_view key) const;

  std::unique_ptr<simdjson::dom::document> document_;
  /// Without a document the whole arguments; with one, the arguments made into JSON values so far.
  Json json_ = Json::object();
  bool whole_ = false;
};

}  // namespace verdalin::platform
