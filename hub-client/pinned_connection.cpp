/*
 * Prepares libcurl handles for hub connections and sorts their errors. pinToCheckedAddresses
 * switches proxies off and fixes the host name to addresses resolved earlier, so libcurl does no
 * lookup of its own for it. bearerHeader builds the token header, and isConnectFailure tells
 * failures of connecting from later ones.
 */
#include "pinned_connection.hpp"

#include <sys/socket.h>

#include "platform/core/error_kind.hpp"

namespace verdalin::hub_client {

using platform::ErrorKind;
using platform::errorText;

namespace {

/// "host:port:ip,ip" for libcurl's resolve list, which pins the name to these addresses.
std::string pinnedResolve(const std::string& host, const std::vector<CheckedAddress>& addresses) {
  // Needs at least one address, which the caller ensures; the first one's port stands for the
  // whole list.
  std::string entry = host + ":" + std::to_string(addresses.front().port) + ":";
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    if (i > 0) entry += ",";
    // IPv6 addresses contain colons, which also separate the fields of the entry, so they go in
    // brackets.
    entry += addresses[i].socket.ss_family == AF_INET6 ? "[" + addresses[i].ip + "]" : addresses[i].ip;
  }
  return entry;
}

bool isIpLiteral(std::string_view host) {
  return host.starts_with('[') || host.find_first_not_of("0123456789.") == std::string_view::npos;
}

}  // namespace

net::CurlList pinToCheckedAddresses(CURL* handle, const WebAddress& address,
                                    const std::vector<CheckedAddress>& checked) {
  // A proxy from the environment would be connected to instead, past the checks, and
  // would see the token of a plain http hub.
  curl_easy_setopt(handle, CURLOPT_PROXY, "");
  auto host = address.host();
  // A literal needs no name lookup, so there is nothing to pin. The proxy is already switched off
  // at this point.
  if (isIpLiteral(host) || checked.empty()) return {};
  net::CurlList pinned(curl_slist_append(nullptr, pinnedResolve(host, checked).c_str()));
  curl_easy_setopt(handle, CURLOPT_RESOLVE, pinned.get());
  // libcurl keeps just the pointer to the list, so ownership goes to the caller.
  return pinned;
}

std::expected<std::string, std::string> bearerHeader(std::string_view token) {
  // As unsigned char, bytes from 0x80 up are not negative and pass; a carriage return or line feed
  // is refused.
  for (unsigned char c : token)
    if ((c < 0x20 && c != '\t') || c == 0x7F) return std::unexpected(errorText(ErrorKind::Refused, "token not valid"));
  return "Authorization: Bearer " + std::string(token);
}

bool isConnectFailure(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
      return true;
    default:
      return false;
  }
}

}  // namespace verdalin::hub_client
