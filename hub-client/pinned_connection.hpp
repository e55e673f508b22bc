#pragma once
#include <curl/curl.h>

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "backend/net/curl_transfer.hpp"
#include "hub_address.hpp"

namespace verdalin::hub_client {

// What every connection to a hub shares, the generic calls and the media transfers alike.

/// Makes the handle connect to the address's host only at the checked addresses (an
/// IP literal is used as it is), never through a proxy. The list answered must outlive
/// the transfer.
net::CurlList pinToCheckedAddresses(CURL* handle, const WebAddress& address,
                                    const std::vector<CheckedAddress>& checked);

/// "Authorization: Bearer {token}", unless a control byte would let the token break
/// out of its header: "refused: token not valid".
std::expected<std::string, std::string> bearerHeader(std::string_view token);

/// Whether libcurl failed while making the connection (TCP or TLS), not later.
bool isConnectFailure(CURLcode code);

}  // namespace verdalin::hub_client
