#pragma once
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "hub_address.hpp"
#include "hub_context.hpp"
#include "platform/core/error_kind.hpp"

namespace verdalin::hub_client {

inline const std::string kMediaNameRefused = errorText(platform::ErrorKind::Refused, "media name not allowed");

/// Where one media file lives on one hub, for the one transfer that built it.
struct MediaTarget {
  /// "/v1/trees/{tree id}/media/{file name}" below the hub's address.
  WebAddress url;
  /// Every connection of the transfer goes to these addresses only.
  std::vector<CheckedAddress> addresses;
  /// The signed-in account's session token, when there is one.
  std::optional<std::string> token;
};

/// Checks the tree id and the file name before anything is looked up, then finds the
/// hub, its token and the checked addresses of its host.
std::expected<MediaTarget, std::string> media_url(const HubContext& context, const std::string& hubId,
                                                  const std::string& treeId, const std::string& fileName);

}  // namespace verdalin::hub_client
