#include "window_rules.hpp"

#include <optional>

namespace verdalin::platform::gtk {
namespace {

struct UrlParts {
  std::string_view scheme;
  std::string_view host;
  std::string_view path;
};

/// Splits "scheme://[user@]host[:port]/path[?query][#fragment]"; nothing for any other form.
std::optional<UrlParts> splitUrl(std::string_view url) {
  auto colon = url.find("://");
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  UrlParts parts{url.substr(0, colon), {}, {}};
  auto rest = url.substr(colon + 3);
  auto authorityEnd = rest.find_first_of("/?#");
  auto authority = rest.substr(0, authorityEnd);
  rest = authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
  if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  parts.host = authority.substr(0, authority.find(':'));
  parts.path = rest.substr(0, rest.find_first_of("?#"));
  return parts;
}

bool isOwnOrigin(const UrlParts& parts) {
  if (parts.scheme == kAppScheme) return parts.host == "localhost";
  if (parts.scheme == "http" || parts.scheme == "https")
    return parts.host.size() == kAppScheme.size() + 10 && parts.host.starts_with(kAppScheme) &&
           parts.host.ends_with(".localhost");
  return false;
}

}  // namespace

bool isPopoutRequest(std::string_view url) {
  auto parts = splitUrl(url);
  return parts && isOwnOrigin(*parts) && parts->path == "/popout.html";
}

bool isPopoutLabel(std::string_view label) { return label.starts_with("popout-"); }

bool track_window_state(std::string_view label) { return !isPopoutLabel(label); }

std::string popoutLabel(std::uint64_t number) { return "popout-" + std::to_string(number); }

bool isAppOrigin(std::string_view url) {
  auto parts = splitUrl(url);
  return parts && parts->scheme == kAppScheme && parts->host == "localhost";
}

}  // namespace verdalin::platform::gtk
