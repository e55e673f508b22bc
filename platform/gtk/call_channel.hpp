#pragma once
#include <webkit2/webkit2.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "gobject_ptr.hpp"
#include "platform/core/app.hpp"

namespace verdalin::platform::gtk {

/// The call channel of the desktop windows. Every page gets `window.__VERDALIN_BRIDGE__`
/// at document start; its calls arrive as script messages with a reply, go through
/// `App::handleCall` under the calling window's label, and their answers and progress
/// messages travel back to that page.
class CallChannel {
 public:
  /// `findView` gives a window's web view by its label, or null once it is gone.
  CallChannel(App& app, std::function<WebKitWebView*(std::string_view label)> findView);
  CallChannel(const CallChannel&) = delete;
  CallChannel& operator=(const CallChannel&) = delete;

  /// Gives the pages of the window `label` the bridge, the plugins' page scripts and
  /// the message handler. Main thread. Pop-outs share their opener's content manager
  /// and are told their label with `nameWindow` instead.
  void attach(WebKitUserContentManager* manager, const std::string& label);

  /// Tells a pop-out's page the label its calls carry.
  static void nameWindow(WebKitWebView* view, const std::string& label);

  /// Drops the answers still owed to a window that went away. Main thread.
  void forget(const std::string& label);

 private:
  struct Endpoint;
  struct PendingReply {
    std::string label;
    std::unique_ptr<WebKitScriptMessageReply, void (*)(WebKitScriptMessageReply*)> reply;
    GObjectPtr<JSCContext> context;
  };

  static gboolean onMessage(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                            gpointer endpoint);
  void receive(const std::string& label, JSCValue* value, WebKitScriptMessageReply* reply);
  void deliver(std::uint64_t id, const std::string& envelope);
  void sendToChannel(const std::string& label, std::uint64_t channel, const Json& message);

  App& app_;
  std::function<WebKitWebView*(std::string_view)> findView_;
  std::map<std::uint64_t, PendingReply> pending_;
  std::uint64_t nextReply_ = 0;
};

/// The text a page's call gets back: {"ok", "type": "json"|"bytes", "body"} with the
/// JSON as text, bytes in Base64 or the error text.
std::string answerEnvelope(const CommandAnswer& answer);

}  // namespace verdalin::platform::gtk
