#include "request_headers.hpp"

#include <algorithm>

#include "api_key.hpp"

namespace verdalin::ai {
namespace {

// A byte below 32 other than tab, or DEL, would end the header or forge another one.
bool isHeaderValue(std::string_view value) {
  return std::none_of(value.begin(), value.end(), [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\t') || byte == 0x7F;
  });
}

AiHeader keyHeader(AiProvider provider, std::string_view key) {
  switch (provider) {
    case AiProvider::Anthropic: return {"x-api-key", std::string(key), true};
    case AiProvider::OpenAi: return {"authorization", "Bearer " + std::string(key), true};
    case AiProvider::Google: return {"x-goog-api-key", std::string(key), true};
  }
  return {};
}

}  // namespace

std::expected<std::vector<AiHeader>, std::string> ai_request_headers(const AiRequestTarget& target,
                                                                     std::optional<std::string_view> key) {
  std::vector<AiHeader> headers{{"content-type", "application/json"}};
  if (target.provider == AiProvider::Anthropic || target.local) headers.push_back({"anthropic-version", "2023-06-01"});
  if (!target.local && key) {
    if (!isHeaderValue(*key)) return std::unexpected(std::string(kInvalidApiKey));
    headers.push_back(keyHeader(target.provider, *key));
  }
  return headers;
}

}  // namespace verdalin::ai
