#pragma once
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "hub_context.hpp"

namespace verdalin::hub_client {

struct HubEntry;

/// The account a hub session token is filed under: "hub:{hub id}:{user id}".
std::string hub_credential_key(std::string_view hubId, std::string_view userId);

/// The session token of the entry's user; nothing, without asking the store, when
/// nobody is signed in.
std::expected<std::optional<std::string>, std::string> read_hub_token(const HubContext& context,
                                                                      std::string_view hubId, const HubEntry& entry);

}  // namespace verdalin::hub_client
