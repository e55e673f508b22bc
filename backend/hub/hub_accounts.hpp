#pragma once
#include <expected>
#include <functional>
#include <string>
#include <vector>

#include "hub-client/hub_context.hpp"
#include "hub-client/hub_register.hpp"
#include "platform/core/command_answer.hpp"

namespace verdalin::platform {
class App;
}

namespace verdalin::hub {

/// The context of one hub command: the register in the app data folder, the desktop's
/// credential store and the system's resolver.
std::expected<hub_client::HubContext, std::string> commandContext(const platform::App& app);

/// Asks the person to confirm the message; true for OK.
using Confirm = std::function<std::expected<bool, std::string>(const std::string& message)>;

/// Adds the hub after the person confirmed its address; an address already registered
/// answers its hub at once, unchanged and without asking. Answers {hubId, url}.
std::expected<platform::JsonText, std::string> registerHub(const hub_client::HubContext& context,
                                                           const std::string& url, const std::string& name,
                                                           const std::string& confirmText, const Confirm& confirm);

/// Signs in at the hub ("login", "redeem" with an invitation code, "setup" of a new hub)
/// and keeps the session token in the credential store, never in the register.
std::expected<hub_client::HubUser, std::string> login(const hub_client::HubContext& context, const std::string& hubId,
                                                      const std::string& kind, const platform::Json& fields);
/// Signs out and removes the hub; an unknown hub is no failure.
std::expected<void, std::string> forget(const hub_client::HubContext& context, const std::string& hubId);

/// Every registered hub with its sign-in state, as the page lists them.
std::expected<platform::JsonText, std::string> listJson(const hub_client::HubContext& context);

/// The answers with their members in the order the page documents.
nlohmann::ordered_json listEntryJson(const hub_client::HubListEntry& entry);
nlohmann::ordered_json userJson(const std::optional<hub_client::HubUser>& user);

std::expected<platform::JsonText, std::string> hub_register(platform::App& app, const std::string& url,
                                                            const std::string& name, const std::string& confirmText);
std::expected<platform::JsonText, std::string> hub_login(platform::App& app, const std::string& hubId,
                                                     const std::string& kind, const platform::Json& fields);
std::expected<void, std::string> hub_logout(platform::App& app, const std::string& hubId);
std::expected<void, std::string> hub_forget(platform::App& app, const std::string& hubId);
std::expected<platform::JsonText, std::string> hub_list(platform::App& app);
std::expected<platform::JsonText, std::string> hub_status(platform::App& app, const std::string& hubId);

}  // namespace verdalin::hub
