/*
 * Opens links from the page in the system's own programs. The page script catches clicks that
 * would open a new window and sends their address as `open_url`. `OpenerPlugin::handle` does not
 * rely on the script's filter: it checks the form of the address and then the granted scope before
 * asking the window host.
 */
#include "opener_plugin.hpp"

#include <algorithm>

#include "platform/core/app.hpp"
#include "platform/core/permissions.hpp"

namespace verdalin::platform {
namespace {

// A plain left click on a link without `_blank` is left to the page. The default action is stopped
// only once the scheme is known to be one of the four, so other links behave as usual.
constexpr std::string_view kPageScript = R"js((() => {
  const bridge = window.__VERDALIN_BRIDGE__
  if (!bridge) return
  const schemes = ['http:', 'https:', 'mailto:', 'tel:']
  window.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return
    const link = event.target instanceof Element ? event.target.closest('a[href]') : null
    if (!link) return
    if (link.target !== '_blank' && !event.ctrlKey && !event.shiftKey) return
    let url
    try {
      url = new URL(link.href, document.baseURI)
    } catch {
      return
    }
    if (!schemes.includes(url.protocol)) return
    event.preventDefault()
    bridge.call('plugin:opener|open_url', JSON.stringify({ url: url.href }), [])
  })
})();
)js";

bool scopeAdmits(const ResolvedScope& scope, std::string_view url) {
  auto matches = [url](const Json& value) {
    auto pattern = value.find("url");
    return value.is_object() && pattern != value.end() && pattern->is_string() && globMatches(pattern->get<std::string>(), url);
  };
  // At least one allow pattern must match and no deny pattern may, so an empty allow list admits
  // no address.
  return std::any_of(scope.allow.begin(), scope.allow.end(), matches) &&
         std::none_of(scope.deny.begin(), scope.deny.end(), matches);
}

}  // namespace

bool isOpenableUrl(std::string_view url) {
  // The byte is taken as unsigned so that UTF-8 bytes from 0x80 up do not turn negative and count
  // as control characters.
  if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; })) return false;
  for (std::string_view scheme : {"http://", "https://", "mailto:", "tel:"})
    if (url.starts_with(scheme) && url.size() > scheme.size()) return true;
  return false;
}

std::string_view OpenerPlugin::pageScript() const { return kPageScript; }

void OpenerPlugin::handle(const PluginCall& call, Responder respond) {
  if (call.command != "open_url") return respond(unknownPluginCommand(name(), call.command));
  if (!call.args.is_object()) return respond(ErrorText{"opener: open_url needs a url"});
  auto url = call.args.find("url");
  if (url == call.args.end() || !url->is_string()) return respond(ErrorText{"opener: open_url needs a url"});
  const auto& address = url->get_ref<const std::string&>();
  if (!isOpenableUrl(address) || !scopeAdmits(call.scope, address))
    return respond(ErrorText{"Not allowed to open url " + address});
  auto opened = call.app.windows().openExternal(address);
  respond(opened ? CommandAnswer(Json(nullptr)) : CommandAnswer(ErrorText{opened.error()}));
}

}  // namespace verdalin::platform
