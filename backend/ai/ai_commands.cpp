#include "ai_commands.hpp"

#include <cstring>

#include "api_key.hpp"
#include "backend/keychain/credential_store.hpp"
#include "key_redaction.hpp"
#include "platform/core/error_kind.hpp"
#include "platform/core/log.hpp"
#include "request_target.hpp"

namespace verdalin::ai {

using platform::ErrorKind;
using platform::errorText;

namespace {

constexpr std::string_view kLogTarget = "verdalin_lib::ai";

std::expected<AiProvider, std::string> knownProvider(const std::string& name) {
  if (auto provider = providerNamed(name)) return *provider;
  return std::unexpected("unknown AI provider " + name);
}

/// A key held for one call, wiped from memory when the call is done.
class Secret {
 public:
  explicit Secret(std::optional<std::string> value) : value_(std::move(value)) {}
  ~Secret() {
    if (value_) explicit_bzero(value_->data(), value_->size());
  }
  Secret(const Secret&) = delete;
  Secret& operator=(const Secret&) = delete;

  std::optional<std::string_view> view() const { return value_ ? std::optional<std::string_view>(*value_) : std::nullopt; }

 private:
  std::optional<std::string> value_;
};

std::string serialised(const platform::Json& body) {
  return body.dump(-1, ' ', false, platform::Json::error_handler_t::strict);
}

}  // namespace

void to_json(platform::Json& out, const AiKeyStatus& status) { out = platform::Json{{"present", status.present}}; }

std::expected<AiKeyStatus, std::string> ai_key_status(const std::string& provider) {
  auto known = knownProvider(provider);
  if (!known) return std::unexpected(known.error());
  auto stored = keychain::credential_get(keyAccount(*known));
  if (!stored) return std::unexpected(stored.error());
  Secret key(std::move(*stored));
  return AiKeyStatus{key.view().has_value()};
}

std::expected<void, std::string> ai_key_set(const std::string& provider, const std::string& key) {
  auto checked = checkedApiKey(key);  // the key first: a bad key is refused whatever the provider
  if (!checked) return std::unexpected(checked.error());
  Secret trimmed(std::move(*checked));
  auto known = knownProvider(provider);
  if (!known) return std::unexpected(known.error());
  return keychain::credential_set(keyAccount(*known), *trimmed.view());
}

std::expected<void, std::string> ai_key_clear(const std::string& provider) {
  auto known = knownProvider(provider);
  if (!known) return std::unexpected(known.error());
  return keychain::credential_delete(keyAccount(*known));
}

std::expected<AiHttpReply, std::string> ai_http(const AiHttpRequest& request) {
  auto endpoint = request.endpoint ? std::optional<std::string_view>(*request.endpoint) : std::nullopt;
  auto target = ai_request_url(request.provider, endpoint, request.path);
  if (!target) return std::unexpected(target.error());
  std::optional<std::string> stored;
  if (!target->local) {  // a local target never gets a key, so none is read
    auto read = keychain::credential_get(keyAccount(request.provider));
    if (!read) return std::unexpected(read.error());
    if (!*read) return std::unexpected(errorText(ErrorKind::NoKey, "no API key stored"));
    stored = std::move(*read);
  }
  Secret key(std::move(stored));
  auto headers = ai_request_headers(*target, key.view());
  if (!headers) return std::unexpected(headers.error());
  std::expected<AiHttpReply, std::string> reply;
  try {
    reply = postJson(*target, *headers, serialised(request.body));
  } catch (const platform::Json::exception& error) {
    reply = std::unexpected(
        errorText(ErrorKind::Network, std::string("the request body cannot be written as JSON: ") + error.what()));
  }
  for (auto& header : *headers)
    if (header.sensitive) explicit_bzero(header.value.data(), header.value.size());
  if (reply) return reply;
  auto text = redact_ai_keys(reply.error(), key.view());
  platform::logWarn(kLogTarget, "ai_http failed: " + text);
  return std::unexpected(text);
}

}  // namespace verdalin::ai

using verdalin::platform::Json;

std::expected<verdalin::ai::AiProvider, std::string> verdalin::platform::FromJson<verdalin::ai::AiProvider>::read(
    const Json& value) {
  if (!value.is_string()) return std::unexpected(describeMismatch(value, "a string"));
  auto name = value.get<std::string>();
  if (auto provider = ai::providerNamed(name)) return *provider;
  return std::unexpected("unknown variant `" + name + "`, expected one of `anthropic`, `openai`, `google`");
}

namespace {

using verdalin::ai::AiHttpRequest;
using verdalin::ai::AiProvider;
using verdalin::platform::FromJson;

/// Reads the four fields in their order; a null provider or endpoint takes the default.
std::expected<AiHttpRequest, std::string> readFields(const Json* provider, const Json* endpoint, const Json* path,
                                                     const Json* body) {
  AiHttpRequest request;
  if (provider && !provider->is_null()) {
    auto read = FromJson<AiProvider>::read(*provider);
    if (!read) return std::unexpected(read.error());
    request.provider = *read;
  }
  if (endpoint && !endpoint->is_null()) {
    auto read = FromJson<std::string>::read(*endpoint);
    if (!read) return std::unexpected(read.error());
    request.endpoint = std::move(*read);
  }
  if (!path) return std::unexpected("missing field `path`");
  auto readPath = FromJson<std::string>::read(*path);
  if (!readPath) return std::unexpected(readPath.error());
  request.path = std::move(*readPath);
  if (!body) return std::unexpected("missing field `body`");
  request.body = *body;
  return request;
}

const Json* field(const Json& object, const char* name) {
  auto found = object.find(name);
  return found == object.end() ? nullptr : &*found;
}

}  // namespace

std::expected<AiHttpRequest, std::string> verdalin::platform::FromJson<AiHttpRequest>::read(const Json& value) {
  if (value.is_object())
    return readFields(field(value, "provider"), field(value, "endpoint"), field(value, "path"), field(value, "body"));
  if (value.is_array()) {
    if (value.size() != 4)
      return std::unexpected("invalid length " + std::to_string(value.size()) +
                             ", expected struct AiHttpRequest with 4 elements");
    return readFields(&value[0], &value[1], &value[2], &value[3]);
  }
  return std::unexpected(describeMismatch(value, "struct AiHttpRequest"));
}
