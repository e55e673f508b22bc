#include "page_arguments.hpp"

#include "fast_json.hpp"

namespace verdalin::platform {

std::expected<std::shared_ptr<PageArguments>, std::string> PageArguments::parse(std::string_view text,
                                                                               std::size_t readableAfter) {
  std::shared_ptr<PageArguments> arguments(new PageArguments());
  arguments->document_ = std::make_unique<simdjson::dom::document>();
  if (readFastInto(*arguments->document_, text, readableAfter >= kPageJsonPadding)) return arguments;
  auto whole = readWithLibrary(text);
  if (!whole) return std::unexpected(std::move(whole.error()));
  return std::make_shared<PageArguments>(std::move(*whole));
}

std::optional<simdjson::dom::element> PageArguments::member(std::string_view key) const {
  simdjson::dom::object fields;
  if (document_->root().get(fields) != simdjson::SUCCESS) return std::nullopt;
  // As the JSON library reads an object, the later of two equal keys counts.
  std::optional<simdjson::dom::element> found;
  for (auto field : fields)
    if (field.key == key) found = field.value;
  return found;
}

Json* PageArguments::field(std::string_view key) {
  if (document_ && !whole_) {
    auto made = json_.find(key);
    if (made != json_.end()) return &*made;
    auto value = member(key);
    if (!value) return nullptr;
    return &(json_[std::string(key)] = jsonOf(*value));
  }
  if (!json_.is_object()) return nullptr;
  auto found = json_.find(key);
  return found == json_.end() ? nullptr : &*found;
}

const Json& PageArguments::whole() {
  if (!whole_) {
    json_ = jsonOf(document_->root());
    whole_ = true;
  }
  return json_;
}

std::optional<simdjson::dom::element> PageArguments::element(std::string_view key) const {
  if (!document_ || whole_ || json_.contains(key)) return std::nullopt;
  return member(key);
}

}  // namespace verdalin::platform
