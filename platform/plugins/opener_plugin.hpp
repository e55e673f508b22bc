#pragma once
#include <string_view>

#include "platform/core/plugin.hpp"

namespace verdalin::platform {

/// Outside addresses in the desktop's default handler.
///  - `open_url` {url, with?} → null. Only http, https, mailto and tel addresses that
///    the scope admits; `with` (a program the page would choose) is never used.
/// Its page script sends links meant for a new window (target "_blank", or any link
/// clicked with Ctrl or Shift) through `open_url` instead of the web view.
class OpenerPlugin final : public Plugin {
 public:
  std::string_view name() const override { return "opener"; }
  std::string_view pageScript() const override;
  void handle(const PluginCall& call, Responder respond) override;
};

/// An address with one of the schemes the opener hands on (lower case, as written),
/// something after the scheme, and no blanks or control characters.
bool isOpenableUrl(std::string_view url);

}  // namespace verdalin::platform
