#pragma once
#include <expected>
#include <optional>
#include <string>

#include "ai_http_client.hpp"
#include "ai_provider.hpp"
#include "platform/core/command_arguments.hpp"

namespace verdalin::ai {

/// One request the page hands over: provider (default Anthropic), an optional base
/// address instead of the provider's host, the API path and the JSON body.
struct AiHttpRequest {
  AiProvider provider = AiProvider::Anthropic;
  std::optional<std::string> endpoint;
  std::string path;
  platform::Json body;
};

struct AiKeyStatus {
  bool present = false;
};

void to_json(platform::Json& out, const AiKeyStatus& status);

std::expected<AiKeyStatus, std::string> ai_key_status(const std::string& provider);
std::expected<void, std::string> ai_key_set(const std::string& provider, const std::string& key);
std::expected<void, std::string> ai_key_clear(const std::string& provider);

/// Sends the request with the stored key (none to a loopback target) and answers the
/// provider's status and body as they are. Failures of the exchange are logged with
/// every key redacted.
std::expected<AiHttpReply, std::string> ai_http(const AiHttpRequest& request);

}  // namespace verdalin::ai

/// A provider name in a request, matched exactly.
template <>
struct verdalin::platform::FromJson<verdalin::ai::AiProvider> {
  static std::expected<verdalin::ai::AiProvider, std::string> read(const Json& value);
};

/// A request as an object, or as the array [provider, endpoint, path, body].
template <>
struct verdalin::platform::FromJson<verdalin::ai::AiHttpRequest> {
  static std::expected<verdalin::ai::AiHttpRequest, std::string> read(const Json& value);
};
