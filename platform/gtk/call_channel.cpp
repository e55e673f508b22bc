/*
 * Carries calls from a window's page to the `App` and brings answers and progress back. `attach`
 * installs the bridge script and the message handler; each message reaches `receive`, which stores
 * the reply under a new number, builds a `CommandCall` and hands it to the app. Answering posts
 * the finished text to the main thread, where `deliver` finds the stored reply again. The pending
 * replies have no lock, so they may be touched only on the main thread. Posted work holds a plain
 * pointer to the channel, which must outlive it.
 */
#include "call_channel.hpp"

#include <algorithm>
#include <atomic>
#include <exception>

#include "main_thread.hpp"
#include "platform/core/base64.hpp"
#include "platform/core/page_arguments.hpp"
#include "window_rules.hpp"

namespace verdalin::platform::gtk {

namespace {

// Must equal the name after `messageHandlers.` in the bridge script; it is also the detail of the
// signal that `attach` connects to.
constexpr const char* kHandlerName = "verdalin";

// The first line keeps an existing bridge, and with it its listeners, if the script runs again in
// the same document. The window label is read at each call, so `nameWindow` may set it later;
// while it is undefined, `JSON.stringify` leaves the field out. `deliver` hands each message to
// all listeners with its channel id, and they pick out their own.
constexpr std::string_view kBridgeScript = R"js((() => {
  if (window.__VERDALIN_BRIDGE__) return
  const handler = window.webkit.messageHandlers.verdalin
  const listeners = []
  Object.defineProperty(window, '__VERDALIN_BRIDGE__', {
    value: Object.freeze({
      call: (command, body, channels) =>
        handler
          .postMessage(JSON.stringify({ command, body, channels, window: window.__VERDALIN_WINDOW_LABEL__ }))
          .then((text) => JSON.parse(text)),
      onChannel: (listener) => {
        listeners.push(listener)
      },
      deliver: (id, message) => {
        for (const listener of listeners) listener(id, message)
      },
      assetBase: 'asset://localhost/',
    }),
  })
})();
)js";

// Injects into the top frame only, before the page's own scripts run; embedded frames do not get
// the script.
void addScript(WebKitUserContentManager* manager, std::string_view source) {
  auto* script = webkit_user_script_new(std::string(source).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  // The manager keeps its own reference, so this releases only the one made here.
  webkit_user_script_unref(script);
}

/// The channel ids a call listed; a channel reference must name one of them.
std::vector<std::uint64_t> listedChannels(const Json& message) {
  std::vector<std::uint64_t> ids;
  if (auto channels = message.find("channels"); channels != message.end() && channels->is_array())
    for (const auto& id : *channels)
      if (id.is_number_unsigned()) ids.push_back(id.get<std::uint64_t>());
  return ids;
}

}  // namespace

// Handed to the signal connection as its data and deleted when that connection ends. The channel
// is only pointed to, so it must outlive the connection.
struct CallChannel::Endpoint {
  CallChannel* channel;
  std::string label;
};

// An ordinary `Json` answer travels as text inside the envelope: `{"a":1}` becomes
// `"body":"{\"a\":1}"` and needs a second parse in the page. A `JsonText` is pasted in unescaped
// under `value`, so it must hold exactly one complete JSON value or the whole envelope becomes
// unreadable.
std::string answerEnvelope(const CommandAnswer& answer) {
  if (auto* error = std::get_if<ErrorText>(&answer)) return jsonText({{"ok", false}, {"type", "json"}, {"body", error->text}});
  // Base64 needs no escaping: a file of tens of megabytes goes in as it is encoded.
  if (auto* bytes = std::get_if<Bytes>(&answer)) return R"({"ok":true,"type":"bytes","body":")" + encodeBase64(*bytes) + "\"}";
  // Written JSON goes in as a value, so the page reads it with the envelope in one parse.
  if (auto* written = std::get_if<JsonText>(&answer)) return R"({"ok":true,"type":"value","value":)" + written->text + "}";
  return jsonText({{"ok", true}, {"type", "json"}, {"body", jsonText(std::get<Json>(answer))}});
}

CallChannel::CallChannel(App& app, std::function<WebKitWebView*(std::string_view label)> findView)
    : app_(app), findView_(std::move(findView)) {}

void CallChannel::attach(WebKitUserContentManager* manager, const std::string& label) {
  addScript(manager, kBridgeScript);
  for (auto script : app_.pageScripts()) addScript(manager, script);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kHandlerName, nullptr);
  auto signal = std::string("script-message-with-reply-received::") + kHandlerName;
  g_signal_connect_data(manager, signal.c_str(), G_CALLBACK(onMessage), new Endpoint{this, label},
                        [](gpointer endpoint, GClosure*) { delete static_cast<Endpoint*>(endpoint); },
                        GConnectFlags(0));
}

// `jsonText` quotes and escapes the label into a valid script literal. The name is a property of
// the current document's window, so a newly loaded document does not have it.
void CallChannel::nameWindow(WebKitWebView* view, const std::string& label) {
  auto script = "window.__VERDALIN_WINDOW_LABEL__ = " + jsonText(label);
  webkit_web_view_evaluate_javascript(view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// Erasing an entry releases its reply and script context. An answer that comes later finds no
// entry and is dropped in `deliver`.
void CallChannel::forget(const std::string& label) {
  std::erase_if(pending_, [&](const auto& entry) { return entry.second.label == label; });
}

gboolean CallChannel::onMessage(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                gpointer endpoint) {
  auto* target = static_cast<Endpoint*>(endpoint);
  target->channel->receive(target->label, value, reply);
  // TRUE tells WebKit the message is handled and its reply may come later.
  return TRUE;
}

void CallChannel::receive(const std::string& label, JSCValue* value, WebKitScriptMessageReply* reply) {
  auto id = nextReply_++;
  // Stored before anything is checked, so that refusals of malformed calls go back the same way as
  // answers. The extra references keep the reply and its context alive after the signal handler
  // returns. The entry carries the label given to `attach`, also when a pop-out made the call.
  pending_.emplace(id, PendingReply{label, {webkit_script_message_reply_ref(reply), webkit_script_message_reply_unref},
                                    retain(jsc_value_get_context(value))});

  // Shared by every copy of `respond`, so the first answer wins and later ones do nothing,
  // whichever thread they come from.
  auto answered = std::make_shared<std::atomic<bool>>(false);
  CommandCall call;
  call.window = label;
  call.respond = [this, id, answered](CommandAnswer answer) {
    if (answered->exchange(true)) return;
    postToMainThread([this, id, envelope = answerEnvelope(answer)] { deliver(id, envelope); });
  };

  GCharPtr text(jsc_value_to_string(value));
  auto parsed = parsePageJson(text ? text.get() : "");
  if (!parsed) return call.respond(ErrorText{"invalid args: the call is malformed"});
  auto& message = *parsed;
  if (!message.is_object() || !message.contains("command") || !message["command"].is_string() ||
      !message.contains("body") || !message["body"].is_string())
    return call.respond(ErrorText{"invalid args: the call is malformed"});
  // Read in place: a batch's body is the bulk of the call.
  auto payload = PageArguments::parse(message["body"].get_ref<const std::string&>());
  if (!payload) return call.respond(ErrorText{std::move(payload.error())});

  // A pop-out's page runs on its opener's content manager, so its calls arrive here;
  // the host told the page its label. A name can only narrow what a call may do.
  if (auto named = message.find("window"); named != message.end() && named->is_string() &&
      isPopoutLabel(named->get<std::string>()) && findView_(named->get<std::string>()))
    call.window = named->get<std::string>();
  // Looked up after the label may have changed to a pop-out's, so the origin tested below is that
  // of the page named as caller. Without a view or an address the call counts as not local.
  auto* view = findView_(call.window);
  const char* uri = view ? webkit_web_view_get_uri(view) : nullptr;
  call.name = message["command"].get<std::string>();
  call.payload = std::move(*payload);
  call.localOrigin = uri && isAppOrigin(uri);
  // Keeps copies of the label and the listed ids, because the parsed message is gone once
  // `receive` returns. With `channels` of `[5]`, `{"__channel__":5}` opens a sender and
  // `{"__channel__":6}` gives nothing.
  call.openChannel = [this, label = call.window, listed = listedChannels(message)](const Json& reference) -> std::optional<ProgressSender> {
    if (!reference.is_object() || !reference.contains("__channel__") || !reference["__channel__"].is_number_unsigned())
      return std::nullopt;
    auto channel = reference["__channel__"].get<std::uint64_t>();
    if (std::find(listed.begin(), listed.end(), channel) == listed.end()) return std::nullopt;
    return ProgressSender([this, label, channel](const Json& progress) { sendToChannel(label, channel, progress); });
  };
  // This runs inside a GLib signal handler: an exception leaving it ends the program.
  auto respond = call.respond;
  // `respond` was copied first because the call is moved away here. If the handler answered before
  // throwing, the shared flag drops the error text.
  try {
    app_.handleCall(std::move(call));
  } catch (const std::exception& error) {
    respond(ErrorText{std::string("internal error: ") + error.what()});
  } catch (...) {
    respond(ErrorText{"internal error: the call failed"});
  }
}

void CallChannel::deliver(std::uint64_t id, const std::string& envelope) {
  auto found = pending_.find(id);
  if (found == pending_.end()) return;
  auto value = adopt(jsc_value_new_string(found->second.context.get(), envelope.c_str()));
  webkit_script_message_reply_return_value(found->second.reply.get(), value.get());
  // Only now may the entry go: the value was made in its context and returned through its reply.
  pending_.erase(found);
}

void CallChannel::sendToChannel(const std::string& label, std::uint64_t channel, const Json& message) {
  auto script = "window.__VERDALIN_BRIDGE__.deliver(" + std::to_string(channel) + ", " + jsonText(message) + ")";
  // The view is looked up when the task runs, not when it is posted, since the window may close in
  // between; the message is then dropped.
  postToMainThread([this, label, script = std::move(script)] {
    if (auto* view = findView_(label))
      webkit_web_view_evaluate_javascript(view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
  });
}

}  // namespace verdalin::platform::gtk
