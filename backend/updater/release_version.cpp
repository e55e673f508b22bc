#include "release_version.hpp"

#include <algorithm>
#include <charconv>
#include <vector>


namespace verdalin::updater {
namespace {

std::vector<std::string_view> identifiers(std::string_view text) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    auto dot = text.find('.', start);
    parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

bool isNumeric(std::string_view part) { return std::ranges::all_of(part, [](char c) { return c >= '0' && c <= '9'; }); }

std::expected<void, std::string> checkIdentifiers(std::string_view text, bool preRelease) {
  for (auto part : identifiers(text)) {
    if (part.empty()) return std::unexpected("empty identifier in version");
    auto allowed = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-'; };
    if (!std::ranges::all_of(part, allowed)) return std::unexpected("unexpected character in version: " + std::string(part));
    if (preRelease && isNumeric(part) && part.size() > 1 && part.front() == '0')
      return std::unexpected("invalid leading zero in pre-release identifier");
  }
  return {};
}

std::strong_ordering compareIdentifiers(std::string_view a, std::string_view b) {
  auto left = identifiers(a), right = identifiers(b);
  for (std::size_t i = 0; i < std::min(left.size(), right.size()); ++i) {
    bool leftNumeric = isNumeric(left[i]), rightNumeric = isNumeric(right[i]);
    if (leftNumeric && rightNumeric) {
      // Longer digit runs are larger numbers (no leading zeros), so length decides first.
      if (auto order = left[i].size() <=> right[i].size(); order != 0) return order;
    } else if (leftNumeric != rightNumeric) {
      return leftNumeric ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    if (auto order = left[i].compare(right[i]) <=> 0; order != 0) return order;
  }
  return left.size() <=> right.size();
}

}  // namespace

std::expected<platform::SemanticVersion, std::string> parse_release_version(std::string_view text) {
  if (text.empty()) return std::unexpected("empty string, expected a semver version");
  platform::SemanticVersion version;
  auto plus = text.find('+');
  if (plus != std::string_view::npos) {
    version.build = std::string(text.substr(plus + 1));
    if (auto checked = checkIdentifiers(version.build, false); !checked) return std::unexpected(checked.error());
    text = text.substr(0, plus);
  }
  auto minus = text.find('-');
  if (minus != std::string_view::npos) {
    version.preRelease = std::string(text.substr(minus + 1));
    if (auto checked = checkIdentifiers(version.preRelease, true); !checked) return std::unexpected(checked.error());
    text = text.substr(0, minus);
  }
  auto numbers = identifiers(text);
  if (numbers.size() != 3) return std::unexpected("expected three numbers joined by points: " + std::string(text));
  unsigned* parts[] = {&version.major, &version.minor, &version.patch};
  for (std::size_t i = 0; i < 3; ++i) {
    auto digits = numbers[i];
    if (digits.size() > 1 && digits.front() == '0') return std::unexpected("invalid leading zero in version");
    auto [at, error] = std::from_chars(digits.data(), digits.data() + digits.size(), *parts[i]);
    if (digits.empty() || error != std::errc() || at != digits.data() + digits.size())
      return std::unexpected("invalid version number: " + std::string(digits));
  }
  return version;
}

std::expected<platform::SemanticVersion, std::string> parse_announced_version(std::string_view text) {
  while (text.starts_with('v')) text.remove_prefix(1);
  return parse_release_version(text);
}

std::strong_ordering compare_release_versions(const platform::SemanticVersion& a, const platform::SemanticVersion& b) {
  if (auto order = std::tie(a.major, a.minor, a.patch) <=> std::tie(b.major, b.minor, b.patch); order != 0) return order;
  if (a.preRelease.empty() != b.preRelease.empty())
    return a.preRelease.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
  if (auto order = compareIdentifiers(a.preRelease, b.preRelease); order != 0) return order;
  if (a.build.empty() != b.build.empty()) return a.build.empty() ? std::strong_ordering::less : std::strong_ordering::greater;
  return compareIdentifiers(a.build, b.build);
}

std::string canonical_version(const platform::SemanticVersion& version) {
  auto text = std::to_string(version.major) + "." + std::to_string(version.minor) + "." + std::to_string(version.patch);
  if (!version.preRelease.empty()) text += "-" + version.preRelease;
  if (!version.build.empty()) text += "+" + version.build;
  return text;
}

}  // namespace verdalin::updater
