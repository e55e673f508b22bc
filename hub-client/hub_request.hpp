#pragma once
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "hub_address.hpp"
#include "hub_context.hpp"
#include "platform/core/json.hpp"

namespace verdalin::hub_client {

struct HubEntry;

/// A hub's answer as it came, whatever the status; judging it is the caller's business.
struct HubReply {
  std::uint16_t status = 0;
  std::string body;
};

/// The log target of failed hub requests.
inline constexpr std::string_view kRequestLogTarget = "verdalin_hub_client::request";

/// One request to a registered hub, on a connection pinned to the addresses just
/// checked, with the token as bearer and an optional JSON body. Redirects are not
/// followed; the answer must be UTF-8 and within the context's cap and time limit.
std::expected<HubReply, std::string> hub_request_send(const HubContext& context, const HubEntry& entry,
                                                      std::string_view method, std::string_view path,
                                                      const QueryPairs& query, const std::optional<std::string>& token,
                                                      const std::optional<platform::Json>& body);

/// Ends the session on this computer: tells the hub when it can, then forgets the token
/// and the signed-in user, also when the hub did not hear of it.
std::expected<void, std::string> hub_logout_session(const HubContext& context, const std::string& hubId);

/// The text with every occurrence of the secret replaced by "[redacted]".
std::string redact_secret(std::string_view text, const std::optional<std::string>& secret);

}  // namespace verdalin::hub_client
