#include "hub_accounts.hpp"

#include <future>

#include "backend/db/record_id.hpp"
#include "backend/net/unicode_text.hpp"
#include "hub-client/hub_credentials.hpp"
#include "hub-client/hub_request.hpp"
#include "platform/core/app.hpp"
#include "platform/core/error_kind.hpp"

namespace verdalin::hub {

using platform::ErrorKind;
using platform::errorText;

namespace {

using hub_client::HubUser;
using platform::Json;

std::optional<std::string> textMember(const Json& object, const char* name) {
  if (!object.is_object()) return std::nullopt;
  auto found = object.find(name);
  if (found == object.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

std::expected<Json, std::string> loginBody(const std::string& kind, const Json& fields) {
  auto username = textMember(fields, "username");
  auto password = textMember(fields, "password");
  if (!username || !password) return std::unexpected("invalid args: fields need a username and a password");
  Json body{{"username", *username}, {"password", *password},
            {"deviceName", textMember(fields, "deviceName").value_or("Verdalin")}};
  if (kind != "login") body["code"] = textMember(fields, "code").value_or("");
  return body;
}

platform::JsonText jsonText(const nlohmann::ordered_json& value) {
  return {value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)};
}

const char* loginPath(const std::string& kind) {
  if (kind == "redeem") return "/v1/invites/redeem";
  if (kind == "setup") return "/v1/setup";
  return "/v1/login";
}

}  // namespace

std::expected<hub_client::HubContext, std::string> commandContext(const platform::App& app) {
  static hub_client::SystemHostResolver resolver;  // holds nothing: every lookup asks the system
  const auto& appData = app.folders().appData;
  if (appData.empty()) return std::unexpected("hub register: the app data folder is unknown");
  return hub_client::HubContext{keychain::credentialStore(), resolver, appData / "hubs.json"};
}

std::expected<platform::JsonText, std::string> registerHub(const hub_client::HubContext& context,
                                                           const std::string& url, const std::string& name,
                                                           const std::string& confirmText, const Confirm& confirm) {
  auto checked = hub_client::check_hub_address(context, url);
  if (!checked) return std::unexpected(checked.error());
  auto answer = [&](const std::string& hubId) {
    return jsonText(nlohmann::ordered_json{{"hubId", hubId}, {"url", checked->url}});
  };
  if (checked->existing) return answer(*checked->existing);
  auto confirmed = confirm(std::string(net::firstCharacters(confirmText, 500)) + "\n\n" + checked->url);
  if (!confirmed) return std::unexpected(confirmed.error());
  if (!*confirmed) return std::unexpected(errorText(ErrorKind::Cancelled, "the address was not confirmed"));
  auto hubId = db::newRecordId();
  if (auto added = hub_client::register_add_entry(context, hubId, checked->url, name); !added)
    return std::unexpected(added.error());
  return answer(hubId);
}

std::expected<HubUser, std::string> login(const hub_client::HubContext& context, const std::string& hubId,
                                          const std::string& kind, const Json& fields) {
  auto entry = hub_client::register_entry(context.registerPath, hubId);
  if (!entry) return std::unexpected(entry.error());
  auto body = loginBody(kind, fields);
  if (!body) return std::unexpected(body.error());
  auto reply = hub_client::hub_request_send(context, *entry, "POST", loginPath(kind), {}, std::nullopt, *body);
  if (!reply) return std::unexpected(reply.error());
  auto answer = Json::parse(reply->body, nullptr, false);
  if (answer.is_discarded()) answer = nullptr;
  if (reply->status < 200 || reply->status > 299) {
    auto code = answer.is_object() && answer.contains("error") ? textMember(answer["error"], "code") : std::nullopt;
    return std::unexpected("hub_" + code.value_or("server") + ": the hub answered " + std::to_string(reply->status));
  }
  auto token = textMember(answer, "token");
  if (!token) return std::unexpected(errorText(ErrorKind::HubServer, "no token in the answer"));
  const Json& user = answer.contains("user") ? answer["user"] : Json();
  auto id = textMember(user, "id");
  if (!id) return std::unexpected(errorText(ErrorKind::HubServer, "no account in the answer"));
  HubUser signedIn{*id, textMember(user, "username").value_or("")};
  if (entry->user && entry->user->id != signedIn.id) {
    auto removed = context.credentials.remove(hub_client::hub_credential_key(hubId, entry->user->id));
    if (!removed) return std::unexpected(removed.error());
  }
  if (auto stored = context.credentials.set(hub_client::hub_credential_key(hubId, signedIn.id), *token); !stored)
    return std::unexpected(stored.error());
  if (auto saved = hub_client::register_set_user(context.registerPath, hubId, signedIn); !saved)
    return std::unexpected(saved.error());
  return signedIn;
}

std::expected<void, std::string> forget(const hub_client::HubContext& context, const std::string& hubId) {
  if (hub_client::register_entry(context.registerPath, hubId)) {
    if (auto out = hub_client::hub_logout_session(context, hubId); !out) return out;
  }
  return hub_client::register_remove_entry(context.registerPath, hubId);
}

nlohmann::ordered_json userJson(const std::optional<HubUser>& user) {
  if (!user) return nullptr;
  return nlohmann::ordered_json{{"id", user->id}, {"username", user->username}};
}

nlohmann::ordered_json listEntryJson(const hub_client::HubListEntry& entry) {
  return nlohmann::ordered_json{{"hubId", entry.hubId}, {"url", entry.url}, {"name", entry.name},
                                {"linked", entry.linked}, {"user", userJson(entry.user)}};
}

std::expected<platform::JsonText, std::string> hub_register(platform::App& app, const std::string& url,
                                                            const std::string& name, const std::string& confirmText) {
  auto made = commandContext(app);
  if (!made) return std::unexpected(made.error());
  // The box answers on the window thread; this task waits for it there.
  auto confirm = [&app](const std::string& message) {
    auto answered = std::make_shared<std::promise<std::expected<bool, std::string>>>();
    auto result = answered->get_future();
    platform::MessageRequest request;
    request.title = "Verdalin Hub";
    request.message = message;
    request.withCancel = true;
    app.windows().showMessage(request, [answered](std::expected<bool, std::string> ok) { answered->set_value(ok); });
    return result.get();
  };
  return registerHub(*made, url, name, confirmText, confirm);
}

std::expected<platform::JsonText, std::string> hub_login(platform::App& app, const std::string& hubId, const std::string& kind,
                                           const Json& fields) {
  auto made = commandContext(app);
  if (!made) return std::unexpected(made.error());
  auto user = login(*made, hubId, kind, fields);
  if (!user) return std::unexpected(user.error());
  return jsonText(userJson(*user));
}

std::expected<void, std::string> hub_logout(platform::App& app, const std::string& hubId) {
  auto made = commandContext(app);
  if (!made) return std::unexpected(made.error());
  return hub_client::hub_logout_session(*made, hubId);
}

std::expected<void, std::string> hub_forget(platform::App& app, const std::string& hubId) {
  auto made = commandContext(app);
  if (!made) return std::unexpected(made.error());
  return forget(*made, hubId);
}

std::expected<platform::JsonText, std::string> hub_list(platform::App& app) {
  auto made = commandContext(app);
  if (!made) return std::unexpected(made.error());
  return listJson(*made);
}

std::expected<platform::JsonText, std::string> listJson(const hub_client::HubContext& context) {
  auto entries = hub_client::list_register_entries(context);
  if (!entries) return std::unexpected(entries.error());
  auto out = nlohmann::ordered_json::array();
  for (const auto& entry : *entries) out.push_back(listEntryJson(entry));
  return jsonText(out);
}

std::expected<platform::JsonText, std::string> hub_status(platform::App& app, const std::string& hubId) {
  auto made = commandContext(app);
  if (!made) return std::unexpected(made.error());
  auto entry = hub_client::hub_status_entry(*made, hubId);
  if (!entry) return std::unexpected(entry.error());
  return jsonText(listEntryJson(*entry));
}

}  // namespace verdalin::hub
