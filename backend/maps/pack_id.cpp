#include "pack_id.hpp"

#include <locale.h>
#include <wctype.h>

#include "backend/net/unicode_text.hpp"
#include "platform/core/error_kind.hpp"
#include "platform/core/json.hpp"
#include "platform/core/utf8.hpp"

namespace verdalin::maps {
namespace {

constexpr std::size_t kMaxIdLength = 64;
constexpr std::size_t kMaxSlugLength = 48;

bool isSlugCharacter(char32_t point) { return (point >= 'a' && point <= 'z') || (point >= '0' && point <= '9'); }

char32_t lowerCase(char32_t point) {
  static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  if (unicode == nullptr) return point >= 'A' && point <= 'Z' ? point + ('a' - 'A') : point;
  return static_cast<char32_t>(towlower_l(static_cast<wint_t>(point), unicode));
}

std::string_view trimDashes(std::string_view text, bool front) {
  if (front)
    while (text.starts_with('-')) text.remove_prefix(1);
  while (text.ends_with('-')) text.remove_suffix(1);
  return text;
}

}  // namespace

bool isPackId(std::string_view id) {
  if (id.empty() || id.size() > kMaxIdLength) return false;
  for (char c : id)
    if (!isSlugCharacter(static_cast<unsigned char>(c)) && c != '-') return false;
  return true;
}

std::string invalidIdText(std::string_view id) {
  auto quoted = platform::Json(platform::withReplacementCharacters(id)).dump();
  return platform::errorText(platform::ErrorKind::Map, "invalid id " + quoted);
}

std::string custom_map_id(const std::filesystem::path& path) {
  auto stem = platform::withReplacementCharacters(path.stem().string());
  std::string slug;
  for (std::size_t at = 0; at < stem.size();) {
    auto read = net::charAt(stem, at);  // every sequence is well formed after the replacement
    auto point = lowerCase(read->point);
    at += read->length;
    if (isSlugCharacter(point))
      slug.push_back(static_cast<char>(point));
    else if (!slug.ends_with('-'))
      slug.push_back('-');
  }
  auto kept = trimDashes(slug, true);
  kept = trimDashes(kept.substr(0, kMaxSlugLength), false);
  return "custom-" + std::string(kept.empty() ? "map" : kept);
}

}  // namespace verdalin::maps
