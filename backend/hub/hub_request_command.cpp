#include "hub_request_command.hpp"

#include "hub_accounts.hpp"
#include "hub-client/hub_credentials.hpp"
#include "hub-client/hub_register.hpp"
#include "hub-client/hub_request.hpp"

namespace verdalin::hub {

std::expected<platform::JsonText, std::string> sendHubRequest(const hub_client::HubContext& context,
                                                              const std::string& hubId, const std::string& method,
                                                              const std::string& path,
                                                              const std::optional<hub_client::QueryPairs>& query,
                                                              const std::optional<platform::Json>& body) {
  auto entry = hub_client::register_entry(context.registerPath, hubId);
  if (!entry) return std::unexpected(entry.error());
  auto token = hub_client::read_hub_token(context, hubId, *entry);
  if (!token) return std::unexpected(token.error());
  auto reply = hub_client::hub_request_send(context, *entry, method, path, query.value_or(hub_client::QueryPairs{}),
                                            *token, body);
  if (!reply) return std::unexpected(reply.error());
  nlohmann::ordered_json answer{{"status", reply->status}, {"body", std::move(reply->body)}};
  return platform::JsonText{answer.dump()};
}

std::expected<platform::JsonText, std::string> hub_request(platform::App& app, const std::string& hubId,
                                                           const std::string& method, const std::string& path,
                                                           const std::optional<hub_client::QueryPairs>& query,
                                                           const std::optional<platform::Json>& body) {
  auto made = commandContext(app);
  if (!made) return std::unexpected(made.error());
  return sendHubRequest(*made, hubId, method, path, query, body);
}

}  // namespace verdalin::hub
