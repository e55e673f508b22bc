#pragma once
#include <expected>
#include <optional>
#include <string>

#include "hub-client/hub_address.hpp"
#include "hub-client/hub_context.hpp"
#include "hub-client/hub_request.hpp"
#include "platform/core/command_answer.hpp"

namespace verdalin::platform {
class App;
}

namespace verdalin::hub {

/// {"status", "body"}, in that order, as every hub command answers a reply.
platform::JsonText serialize_hub_reply(const hub_client::HubReply& reply);

/// One REST call to a registered hub with the stored token of its account (none while
/// nobody is signed in). Every answer that is not a redirect is {status, body}: judging
/// a 401 or a 500 is the page's work, so the page never needs the token itself.
std::expected<platform::JsonText, std::string> sendHubRequest(const hub_client::HubContext& context,
                                                              const std::string& hubId, const std::string& method,
                                                              const std::string& path,
                                                              const std::optional<hub_client::QueryPairs>& query,
                                                              const std::optional<platform::Json>& body);

std::expected<platform::JsonText, std::string> hub_request(platform::App& app, const std::string& hubId,
                                                           const std::string& method, const std::string& path,
                                                           const std::optional<hub_client::QueryPairs>& query,
                                                           const std::optional<platform::Json>& body);

}  // namespace verdalin::hub
