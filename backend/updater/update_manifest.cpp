#include "update_manifest.hpp"

#include "platform/core/base64.hpp"
#include "release_version.hpp"

namespace verdalin::updater {
namespace {

using platform::Json;

/// The fields both readers share; `version` must be a text, `notes` and `pub_date`
/// texts or null.
struct Announced {
  std::string version;
  std::string notes;
  std::optional<std::string> date;
};

std::expected<Json, std::string> parseObject(std::string_view body) {
  try {
    auto json = Json::parse(body);
    if (!json.is_object()) return std::unexpected("invalid type: expected a manifest object");
    return json;
  } catch (const Json::exception& failure) {
    return std::unexpected(failure.what());
  }
}

std::expected<std::optional<std::string>, std::string> optionalText(const Json& object, const char* key) {
  auto found = object.find(key);
  if (found == object.end() || found->is_null()) return std::nullopt;
  if (!found->is_string()) return std::unexpected(std::string("invalid type: `") + key + "` must be a string");
  return found->get<std::string>();
}

std::expected<Announced, std::string> readAnnounced(const Json& object) {
  auto version = object.find("version");
  if (version == object.end()) return std::unexpected("missing field `version`");
  if (!version->is_string()) return std::unexpected("invalid type: `version` must be a string");
  auto notes = optionalText(object, "notes");
  if (!notes) return std::unexpected(notes.error());
  auto date = optionalText(object, "pub_date");
  if (!date) return std::unexpected(date.error());
  return Announced{version->get<std::string>(), notes->value_or(""), *date};
}

std::expected<DownloadEntry, std::string> readEntry(const Json& entry) {
  auto url = entry.find("url"), signature = entry.find("signature"), size = entry.find("size");
  if (url == entry.end() || !url->is_string()) return std::unexpected("the download entry has no `url`");
  if (signature == entry.end() || !signature->is_string()) return std::unexpected("the download entry has no `signature`");
  if (size == entry.end() || !size->is_number_unsigned()) return std::unexpected("the download entry has no `size`");
  auto decoded = platform::decodeBase64(signature->get<std::string>());
  if (!decoded) return std::unexpected("the signature is not Base64: " + decoded.error());
  return DownloadEntry{url->get<std::string>(), std::string(decoded->begin(), decoded->end()), size->get<std::uint64_t>()};
}

}  // namespace

std::string manifest_url(std::string_view base, std::string_view channel) {
  while (base.ends_with('/')) base.remove_suffix(1);
  return std::string(base) + "/" + (channel == "beta" ? "latest-beta.json" : "latest.json");
}

Json updateInfoJson(const std::optional<UpdateInfo>& info) {
  if (!info) return nullptr;
  Json answer = Json::object();
  answer["version"] = info->version;
  answer["notes"] = info->notes;
  answer["date"] = info->date ? Json(*info->date) : Json(nullptr);
  return answer;
}

std::expected<std::optional<UpdateInfo>, std::string> evaluate_manifest(std::string_view body, std::string_view running) {
  auto object = parseObject(body);
  if (!object) return std::unexpected(object.error());
  auto announced = readAnnounced(*object);
  if (!announced) return std::unexpected(announced.error());
  auto offered = parse_announced_version(announced->version);
  if (!offered) return std::unexpected(offered.error());
  auto current = parse_announced_version(running);
  if (!current) return std::unexpected(current.error());
  if (compare_release_versions(*offered, *current) <= 0) return std::nullopt;
  return UpdateInfo{canonical_version(*offered), announced->notes, announced->date};
}

std::string platform_key() {
#if defined(__x86_64__)
  return "linux-x86_64";
#elif defined(__aarch64__)
  return "linux-aarch64";
#else
  return "linux-unknown";
#endif
}

std::expected<DownloadEntry, std::string> download_entry(std::string_view body) {
  auto object = parseObject(body);
  if (!object) return std::unexpected(object.error());
  auto platforms = object->find("platforms");
  if (platforms != object->end() && platforms->is_object()) {
    auto entry = platforms->find(platform_key());
    if (entry == platforms->end() || !entry->is_object())
      return std::unexpected("the release has no download for " + platform_key());
    return readEntry(*entry);
  }
  if (object->contains("url")) return readEntry(*object);
  return std::unexpected("the release has no download for " + platform_key());
}

}  // namespace verdalin::updater
