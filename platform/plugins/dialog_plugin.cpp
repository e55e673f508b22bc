/*
 * Turns the page's `open`, `save` and `message` calls into requests for the window host, and the
 * host's results into JSON answers. `DialogPlugin::handle` first has the arguments checked and
 * copied into a request struct, so a malformed call is answered with an error before the host is
 * asked for anything. The host's result arrives in a callback, which answers through its own copy
 * of the responder. The page script sends `alert` and `confirm` through the same `message`
 * command, so they share its checks and its answer.
 */
#include "dialog_plugin.hpp"

#include "platform/core/app.hpp"

namespace verdalin::platform {
namespace {

// `confirm` yields true only for a successful answer whose body is JSON `true`. `alert` drops the
// promise, so the calling script runs on without waiting for the box. A null or undefined message
// becomes empty text, because `messageRequest` refuses anything but a string.
constexpr std::string_view kPageScript = R"js((() => {
  const bridge = window.__VERDALIN_BRIDGE__
  if (!bridge) return
  const show = (message, withCancel) =>
    bridge
      .call('plugin:dialog|message', JSON.stringify({ message: String(message ?? ''), buttons: withCancel ? 'OkCancel' : 'Ok' }), [])
      .then((answer) => answer.ok && JSON.parse(answer.body) === true)
  window.alert = (message) => {
    show(message, false)
  }
  window.confirm = (message) => show(message, true)
})();
)js";

// A missing key and a value of the wrong type both read as empty text, so a badly typed optional
// field is ignored instead of failing the call.
std::string textOf(const Json& object, const char* key) {
  auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool flagOf(const Json& object, const char* key) {
  auto found = object.find(key);
  return found != object.end() && found->is_boolean() && found->get<bool>();
}

std::expected<FileDialogRequest, std::string> fileRequest(const Json& args, FileDialogRequest::Kind kind) {
  if (!args.is_object()) return std::unexpected("dialog: arguments must be an object");
  // The options may sit under `options` or be the arguments themselves; either way this is a
  // reference into `args`, not a copy.
  const Json& options = args.contains("options") ? args["options"] : args;
  if (!options.is_object()) return std::unexpected("dialog: options must be an object");
  FileDialogRequest request;
  request.kind = kind;
  request.title = textOf(options, "title");
  request.defaultPath = textOf(options, "defaultPath");
  // Only an open dialog takes these two flags; a save call that sends them has them ignored, so
  // `multiple` keeps its default there.
  if (kind == FileDialogRequest::Kind::Open) {
    request.directory = flagOf(options, "directory");
    request.multiple = flagOf(options, "multiple");
  }
  if (auto filters = options.find("filters"); filters != options.end() && filters->is_array()) {
    for (const auto& filter : *filters) {
      if (!filter.is_object() || !filter.contains("extensions") || !filter["extensions"].is_array())
        return std::unexpected("dialog: a filter needs a name and a list of extensions");
      FileFilter entry{textOf(filter, "name"), {}};
      // An extension that is not text is skipped, while the filter itself is kept even if its list
      // ends up empty.
      for (const auto& extension : filter["extensions"])
        if (extension.is_string()) entry.extensions.push_back(extension.get<std::string>());
      request.filters.push_back(std::move(entry));
    }
  }
  return request;
}

std::expected<MessageRequest, std::string> messageRequest(const Json& args, const std::string& productName) {
  if (!args.is_object() || !args.contains("message") || !args["message"].is_string())
    return std::unexpected("dialog: a message box needs a message");
  MessageRequest request;
  request.message = args["message"].get<std::string>();
  request.title = textOf(args, "title");
  if (request.title.empty()) request.title = productName;
  auto kind = textOf(args, "kind");
  // Any other kind, "info" and misspelt ones included, keeps the default of `MessageRequest`.
  if (kind == "warning") request.kind = MessageRequest::Kind::Warning;
  else if (kind == "error") request.kind = MessageRequest::Kind::Error;
  request.withCancel = textOf(args, "buttons") == "OkCancel";
  return request;
}

}  // namespace

std::string chooserStartPath(const std::string& defaultPath, const std::filesystem::path& documents) {
  std::filesystem::path start(defaultPath);
  // An empty proposal must stay empty: joined to the folder it would turn into a start path of its
  // own.
  if (defaultPath.empty() || start.is_absolute() || documents.empty()) return defaultPath;
  return (documents / start).string();
}

std::string_view DialogPlugin::pageScript() const { return kPageScript; }

void DialogPlugin::handle(const PluginCall& call, Responder respond) {
  if (call.command == "open" || call.command == "save") {
    auto kind = call.command == "open" ? FileDialogRequest::Kind::Open : FileDialogRequest::Kind::Save;
    auto request = fileRequest(call.args, kind);
    if (!request) return respond(ErrorText{request.error()});
    request->defaultPath = chooserStartPath(request->defaultPath, call.app.folders().documents);
    bool many = request->multiple;
    // The callback captures copies of the responder and the flag, so it needs nothing from this
    // stack frame.
    call.app.windows().pickFiles(*request, [respond, many](std::expected<std::vector<std::string>, std::string> paths) {
      if (!paths) return respond(ErrorText{paths.error()});
      // An empty list means the person cancelled; it has to be handled before `front()`, which
      // needs at least one path.
      if (paths->empty()) return respond(Json(nullptr));
      respond(many ? Json(*paths) : Json(paths->front()));
    });
  } else if (call.command == "message") {
    auto request = messageRequest(call.args, call.app.context().config.productName);
    if (!request) return respond(ErrorText{request.error()});
    call.app.windows().showMessage(*request, [respond](std::expected<bool, std::string> ok) {
      respond(ok ? CommandAnswer(Json(*ok)) : CommandAnswer(ErrorText{ok.error()}));
    });
  } else {
    respond(unknownPluginCommand(name(), call.command));
  }
}

}  // namespace verdalin::platform
