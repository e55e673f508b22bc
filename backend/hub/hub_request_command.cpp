/*
 * Runs one hub request as a chain: find the hub in the register, read its token, send, turn the
 * reply into JSON. The first step to fail ends the chain and its error text goes back unchanged,
 * so no token is read for an unregistered hub. hub_request builds the context from the app, while
 * sendHubRequest takes one ready-made.
 */
#include "hub_request_command.hpp"

#include "hub_accounts.hpp"
#include "hub-client/hub_credentials.hpp"
#include "hub-client/hub_register.hpp"
#include "hub-client/hub_request.hpp"

namespace verdalin::hub {

platform::JsonText serialize_hub_reply(const hub_client::HubReply& reply) {
  // ordered_json keeps insertion order; nlohmann's plain json would sort "body" before "status".
  nlohmann::ordered_json out{{"status", reply.status}, {"body", reply.body}};
  // A hub may answer bytes that are not UTF-8. The replace handler writes U+FFFD for them, where
  // the default one would make dump throw.
  return {out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)};
}

std::expected<platform::JsonText, std::string> sendHubRequest(const hub_client::HubContext& context,
                                                              const std::string& hubId, const std::string& method,
                                                              const std::string& path,
                                                              const std::optional<hub_client::QueryPairs>& query,
                                                              const std::optional<platform::Json>& body) {
  auto entry = hub_client::register_entry(context.registerPath, hubId);
  if (!entry) return std::unexpected(entry.error());
  auto token = hub_client::read_hub_token(context, hubId, *entry);
  if (!token) return std::unexpected(token.error());
  // An absent query is sent as an empty list of pairs.
  auto reply = hub_client::hub_request_send(context, *entry, method, path, query.value_or(hub_client::QueryPairs{}),
                                            *token, body);
  if (!reply) return std::unexpected(reply.error());
  return serialize_hub_reply(*reply);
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
