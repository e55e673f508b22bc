/*
 * Turns a path and a list of pairs into the full address of an archive request. The path is
 * compared with a fixed list first; then scheme, the build's host and the path are joined, and the
 * pairs follow in their given order, names and values through the same encoder. A refused path or
 * a pair that cannot be encoded gives an error text and no partial address.
 */
#include "archive_url.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <climits>
#include <memory>
#include <optional>

#include "platform/core/error_kind.hpp"

namespace verdalin::archive {

using platform::ErrorKind;
using platform::errorText;

namespace {

constexpr std::array kAllowedPaths = {std::string_view("/1.1/records/search.json"),
                                      std::string_view("/1.1/records/show.json")};

struct CurlFree {
  void operator()(char* text) const { curl_free(text); }
};

/// application/x-www-form-urlencoded: libcurl escapes every byte but the unreserved
/// ones, so "&", "=", "#", "+" and line breaks cannot split or end a pair; a space is "+".
/// Nothing when libcurl will not escape it (a text of megabytes).
std::optional<std::string> formEncoded(const std::string& text) {
  // The length goes to libcurl as an int; a larger size would be narrowed to a wrong one by the
  // cast.
  if (text.size() > INT_MAX) return std::nullopt;
  // For a length of 0 libcurl measures the text with strlen; the data of an empty string still
  // ends in a NUL, so the result is "".
  std::unique_ptr<char, CurlFree> escaped(curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())));
  if (!escaped) return std::nullopt;
  std::string encoded;
  for (std::string_view rest = escaped.get(); !rest.empty();) {
    // A percent sign in the text is already "%25" here, so "%20" can only stand for a space:
    // "100%20" comes as "100%2520" and stays so.
    if (rest.starts_with("%20")) {
      encoded += '+';
      rest.remove_prefix(3);
    } else {
      encoded += rest.front();
      rest.remove_prefix(1);
    }
  }
  return encoded;
}

}  // namespace

std::string_view archiveApiHost() { return VERDALIN_ARCHIVE_API_HOST; }

std::expected<std::string, std::string> archive_url(std::string_view path, const QueryPairs& query) {
  // The whole path must match, because it is joined to the host below without any encoding.
  if (std::find(kAllowedPaths.begin(), kAllowedPaths.end(), path) == kAllowedPaths.end())
    return std::unexpected(errorText(ErrorKind::HostRefused, "path " + std::string(path) + " is not allowed"));
  auto address = "https://" + std::string(archiveApiHost()) + std::string(path);
  for (std::size_t i = 0; i < query.size(); ++i) {
    auto name = formEncoded(query[i].first);
    auto value = formEncoded(query[i].second);
    if (!name || !value) return std::unexpected(errorText(ErrorKind::Network, "the query is too long to send"));
    address += (i == 0 ? "?" : "&") + *name + "=" + *value;
  }
  return address;
}

}  // namespace verdalin::archive
