#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace verdalin::ai {

/// The AI providers whose public APIs the back end talks to, in their fixed order.
enum class AiProvider { Anthropic, OpenAi, Google };

/// "anthropic", "openai", "google".
std::string_view providerName(AiProvider provider);

/// The provider of an exact, case-sensitive name.
std::optional<AiProvider> providerNamed(std::string_view name);

/// The provider's public API host: the only host its key is ever sent to.
std::string_view defaultApiHost(AiProvider provider);

/// Every API path of the provider begins with this.
std::string_view apiPathPrefix(AiProvider provider);

/// The credential store account that holds the provider's key.
std::string keyAccount(AiProvider provider);

}  // namespace verdalin::ai
