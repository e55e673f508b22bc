/*
 * Converts between the page's JSON and the request and result structs. Reading goes field by field
 * and stops at the first problem, whose text is returned as the error; no partly filled request
 * gets out. Writing builds an ordered object, so the keys keep the order in which they are
 * assigned.
 */
#include "cli_request.hpp"

namespace verdalin::ai_cli {

platform::JsonText cli_run_result_json(const CliRunResult& result) {
  nlohmann::ordered_json out;
  out["text"] = result.text;
  out["structured"] = nlohmann::ordered_json(result.structured);
  out["model"] = result.model ? nlohmann::ordered_json(*result.model) : nlohmann::ordered_json(nullptr);
  out["inputTokens"] = result.inputTokens;
  out["outputTokens"] = result.outputTokens;
  out["stopReason"] = result.stopReason;
  // Program output may hold bytes that are not valid UTF-8. The default handler would throw on
  // them; this one writes replacement characters. The indent of -1 keeps the JSON on one line.
  return platform::JsonText{out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)};
}

}  // namespace verdalin::ai_cli

namespace verdalin::platform {
namespace {

using Failure = std::unexpected<std::string>;

/// A field that must be there and be text.
std::expected<std::string, std::string> requiredText(const Json& record, const char* key) {
  // Only an absent key counts as missing; a null is passed on to the text reader.
  auto field = record.find(key);
  if (field == record.end()) return Failure(std::string("missing field `") + key + "`");
  return FromJson<std::string>::read(*field);
}

/// A field that may be missing or null; otherwise it must be text.
std::expected<std::optional<std::string>, std::string> optionalText(const Json& record, const char* key) {
  auto field = record.find(key);
  if (field == record.end() || field->is_null()) return std::optional<std::string>{};
  auto text = FromJson<std::string>::read(*field);
  if (!text) return Failure(text.error());
  return std::optional<std::string>(std::move(*text));
}

std::expected<ai_cli::CliImage, std::string> readImage(const Json& value) {
  if (!value.is_object()) return Failure(describeMismatch(value, "struct CliImage"));
  auto mediaType = requiredText(value, "mediaType");
  if (!mediaType) return Failure(mediaType.error());
  auto data = requiredText(value, "data");
  if (!data) return Failure(data.error());
  return ai_cli::CliImage{std::move(*mediaType), std::move(*data)};
}

}  // namespace

std::expected<ai_cli::CliRunRequest, std::string> FromJson<ai_cli::CliRunRequest>::read(const Json& value) {
  // Without this check a value such as 5 would be reported as lacking `system`, because find on a
  // non-object finds nothing.
  if (!value.is_object()) return Failure(describeMismatch(value, "struct CliRunRequest"));
  ai_cli::CliRunRequest request;
  auto system = requiredText(value, "system");
  if (!system) return Failure(system.error());
  request.system = std::move(*system);
  auto text = requiredText(value, "text");
  if (!text) return Failure(text.error());
  request.text = std::move(*text);
  // The images may be left out, but a null is not an array and is refused, unlike a null schema or
  // model. One bad image refuses the whole request.
  if (auto images = value.find("images"); images != value.end()) {
    if (!images->is_array()) return Failure(describeMismatch(*images, "a sequence"));
    for (const auto& image : *images) {
      auto read = readImage(image);
      if (!read) return Failure(read.error());
      request.images.push_back(std::move(*read));
    }
  }
  // The schema is copied as it stands, with no check of its shape; missing and null both leave it
  // empty.
  if (auto schema = value.find("schema"); schema != value.end() && !schema->is_null()) request.schema = *schema;
  auto model = optionalText(value, "model");
  if (!model) return Failure(model.error());
  request.model = std::move(*model);
  return request;
}

}  // namespace verdalin::platform
