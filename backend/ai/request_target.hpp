#pragma once
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "ai_provider.hpp"

namespace verdalin::ai {

/// Where one AI request goes: the provider's own API host, which gets the stored key,
/// or a loopback address of this computer, which never does.
struct AiRequestTarget {
  AiProvider provider;
  std::string url;
  bool local;
};

/// The target of a request for `path` on the provider's host, or on `endpoint` when
/// one is given; refusals read "host_refused: ...".
std::expected<AiRequestTarget, std::string> ai_request_url(AiProvider provider, std::optional<std::string_view> endpoint,
                                                           std::string_view path);

/// True for an http or https address on localhost, 127.0.0.0/8 or ::1, whatever the port.
bool is_loopback_url(std::string_view url);

}  // namespace verdalin::ai
