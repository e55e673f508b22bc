#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "command_answer.hpp"
#include "json.hpp"

namespace verdalin::platform {

class App;
class PageArguments;

/// Sends messages to a channel object the page created; messages arrive in order.
using ProgressSender = std::function<void(const Json& message)>;

/// One call of the page as a backend hands it over. Owned by whoever answers it;
/// `respond` carries exactly one answer.
struct CommandCall {
  std::string name;
  /// The arguments: a JSON value, bytes, or as the page sent them, read when a command asks.
  std::variant<Json, Bytes, std::shared_ptr<PageArguments>> payload = Json::object();
  /// Bytes sent as they are beside the arguments, where the transport can (serve mode).
  std::optional<Bytes> attached;
  std::string window = "main";
  /// True when the calling page is served from the application's own origin.
  bool localOrigin = true;
  App* app = nullptr;
  std::function<void(CommandAnswer)> respond;
  /// Turns a channel reference from the arguments into a sender; empty when the
  /// transport carries no channels for this call.
  std::function<std::optional<ProgressSender>(const Json& reference)> openChannel;
};

}  // namespace verdalin::platform
