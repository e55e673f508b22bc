#include "ai_provider.hpp"

#include <array>

namespace verdalin::ai {
namespace {

struct ProviderFacts {
  AiProvider provider;
  std::string_view name;
  std::string_view host;
  std::string_view pathPrefix;
};

constexpr std::array kProviders{
    ProviderFacts{AiProvider::Anthropic, "anthropic", "api.anthropic.com", "/v1/"},
    ProviderFacts{AiProvider::OpenAi, "openai", "api.openai.com", "/v1/"},
    ProviderFacts{AiProvider::Google, "google", "generativelanguage.googleapis.com", "/v1beta/models/"},
};

const ProviderFacts& factsOf(AiProvider provider) { return kProviders[static_cast<std::size_t>(provider)]; }

}  // namespace

std::string_view providerName(AiProvider provider) { return factsOf(provider).name; }

std::optional<AiProvider> providerNamed(std::string_view name) {
  for (const auto& facts : kProviders)
    if (facts.name == name) return facts.provider;
  return std::nullopt;
}

std::string_view defaultApiHost(AiProvider provider) { return factsOf(provider).host; }

std::string_view apiPathPrefix(AiProvider provider) { return factsOf(provider).pathPrefix; }

std::string keyAccount(AiProvider provider) { return "ai:" + std::string(providerName(provider)); }

}  // namespace verdalin::ai
