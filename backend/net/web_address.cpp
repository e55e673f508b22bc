#include "web_address.hpp"

#include <curl/curl.h>

#include <algorithm>

#include "platform/core/ascii.hpp"

namespace verdalin::net {
namespace {

CURLU* url(void* handle) { return static_cast<CURLU*>(handle); }

bool isSpaceOrControl(char c) { return static_cast<unsigned char>(c) <= 0x20; }

std::string_view stripped(std::string_view text) {
  while (!text.empty() && isSpaceOrControl(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpaceOrControl(text.back())) text.remove_suffix(1);
  return text;
}

/// Sets the host to its lower-case ASCII (punycode) form, the form names are looked up,
/// checked and pinned in.
std::expected<void, std::string> normaliseHost(CURLU* handle) {
  char* host = nullptr;
  if (curl_url_get(handle, CURLUPART_HOST, &host, CURLU_PUNYCODE) != CURLUE_OK)
    return std::unexpected("invalid international domain name");
  auto lower = platform::lowerAscii(host);
  curl_free(host);
  if (curl_url_set(handle, CURLUPART_HOST, lower.c_str(), 0) != CURLUE_OK) return std::unexpected("empty host");
  return {};
}

}  // namespace

std::optional<std::string> schemeOf(std::string_view text) {
  text = stripped(text);
  auto colon = text.find(':');
  if (colon == 0 || colon == std::string_view::npos) return std::nullopt;
  auto scheme = text.substr(0, colon);
  auto isSchemeCharacter = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
  };
  bool letterFirst = (scheme[0] >= 'a' && scheme[0] <= 'z') || (scheme[0] >= 'A' && scheme[0] <= 'Z');
  if (!letterFirst || !std::all_of(scheme.begin(), scheme.end(), isSchemeCharacter)) return std::nullopt;
  return platform::lowerAscii(scheme);
}

void WebAddress::Free::operator()(void* handle) const { curl_url_cleanup(url(handle)); }

std::expected<WebAddress, std::string> WebAddress::parse(std::string_view text) {
  auto* handle = curl_url();
  if (!handle) return std::unexpected("out of memory");
  WebAddress address(handle);
  // Any scheme parses, so that a refused one is refused by name rather than by the parser.
  auto code = curl_url_set(handle, CURLUPART_URL, std::string(stripped(text)).c_str(), CURLU_NON_SUPPORT_SCHEME);
  if (code != CURLUE_OK) return std::unexpected(platform::lowerAscii(curl_url_strerror(code)));
  if (auto host = normaliseHost(handle); !host) return std::unexpected(host.error());
  return address;
}

std::expected<WebAddress, std::string> WebAddress::resolve(std::string_view reference) const {
  auto* handle = curl_url_dup(url(handle_.get()));
  if (!handle) return std::unexpected("out of memory");
  WebAddress resolved(handle);
  auto code = curl_url_set(handle, CURLUPART_URL, std::string(stripped(reference)).c_str(), CURLU_NON_SUPPORT_SCHEME);
  if (code != CURLUE_OK) return std::unexpected(platform::lowerAscii(curl_url_strerror(code)));
  if (auto host = normaliseHost(handle); !host) return std::unexpected(host.error());
  return resolved;
}

std::string WebAddress::part(int which, unsigned flags) const {
  char* value = nullptr;
  if (curl_url_get(url(handle_.get()), static_cast<CURLUPart>(which), &value, flags) != CURLUE_OK) return {};
  std::string out(value);
  curl_free(value);
  return out;
}

std::string WebAddress::text() const { return part(CURLUPART_URL); }
std::string WebAddress::textWithoutDefaultPort() const { return part(CURLUPART_URL, CURLU_NO_DEFAULT_PORT); }
std::string WebAddress::scheme() const { return platform::lowerAscii(part(CURLUPART_SCHEME)); }
std::string WebAddress::host() const { return part(CURLUPART_HOST); }

std::uint16_t WebAddress::port() const {
  auto text = part(CURLUPART_PORT, CURLU_DEFAULT_PORT);
  if (text.empty()) return scheme() == "https" ? 443 : 80;
  return static_cast<std::uint16_t>(std::stoul(text));
}

std::optional<std::uint16_t> WebAddress::explicitPort() const {
  auto text = part(CURLUPART_PORT);
  if (text.empty()) return std::nullopt;
  return static_cast<std::uint16_t>(std::stoul(text));
}

bool WebAddress::hasUserInfo() const { return !part(CURLUPART_USER).empty() || !part(CURLUPART_PASSWORD).empty(); }

std::string WebAddress::path() const { return part(CURLUPART_PATH); }

std::expected<WebAddress, std::string> WebAddress::withQuery(std::string_view encodedQuery) const {
  auto* handle = curl_url_dup(url(handle_.get()));
  if (!handle) return std::unexpected("out of memory");
  WebAddress changed(handle);
  auto code = curl_url_set(handle, CURLUPART_QUERY, std::string(encodedQuery).c_str(), 0);
  if (code != CURLUE_OK) return std::unexpected(platform::lowerAscii(curl_url_strerror(code)));
  return changed;
}

std::optional<std::string> resolve_image_url(std::string_view pageUrl, std::string_view reference) {
  auto page = WebAddress::parse(pageUrl);
  if (!page) return std::nullopt;
  auto image = page->resolve(reference);
  if (!image) return std::nullopt;
  return image->text();
}

}  // namespace verdalin::net
