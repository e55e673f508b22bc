/*
 * Answers questions about monitors and windows from what the window host reports. A monitor query
 * is answered directly; any other command first settles which window is meant, fetches that
 * window's facts once, and picks the answer out of them. The small helpers give sizes and
 * positions the same JSON shape in both kinds of answer.
 */
#include "window_plugin.hpp"

#include "platform/core/app.hpp"

namespace verdalin::platform {
namespace {

Json size(int width, int height) { return Json{{"width", width}, {"height", height}}; }
Json position(int x, int y) { return Json{{"x", x}, {"y", y}}; }

/// The window a query is about: the `label` argument, else the calling window.
std::optional<std::string> labelArgument(const PluginCall& call) {
  // The default applies only when `label` is absent: a label given as null or a number is not text
  // and yields nullopt, which the caller reports as an error.
  const auto& label = call.args.value("label", Json(std::string(call.window)));
  if (!label.is_string()) return std::nullopt;
  return label.get<std::string>();
}

// Picks one answer out of facts already fetched; nullopt means the command is not a window query,
// not that the value is missing.
std::optional<Json> windowQuery(std::string_view command, const WindowFacts& facts) {
  if (command == "inner_size") return size(facts.innerWidth, facts.innerHeight);
  if (command == "outer_size") return size(facts.width, facts.height);
  // Both commands give the same x and y, while the inner and outer sizes come from separate facts.
  if (command == "inner_position" || command == "outer_position") return position(facts.x, facts.y);
  if (command == "scale_factor") return Json(facts.scaleFactor);
  if (command == "title") return Json(facts.title);
  if (command == "is_maximized") return Json(facts.maximized);
  if (command == "is_fullscreen") return Json(facts.fullscreen);
  if (command == "is_focused") return Json(facts.focused);
  if (command == "is_visible") return Json(facts.visible);
  if (command == "is_decorated") return Json(facts.decorated);
  if (command == "is_resizable") return Json(facts.resizable);
  if (command == "is_minimized") return Json(facts.minimized);
  return std::nullopt;
}

}  // namespace

void WindowPlugin::handle(const PluginCall& call, Responder respond) {
  // Handled before the label is looked at, since it concerns no window and so works whatever
  // `label` holds.
  if (call.command == "available_monitors") {
    Json monitors = Json::array();
    for (const auto& monitor : call.app.windows().availableMonitors())
      monitors.push_back({{"name", monitor.name},
                          {"position", position(monitor.x, monitor.y)},
                          {"size", size(monitor.width, monitor.height)},
                          {"scaleFactor", monitor.scaleFactor}});
    return respond(monitors);
  }
  auto label = labelArgument(call);
  if (!label) return respond(ErrorText{"window: label must be text"});
  auto facts = call.app.windows().windowFacts(*label);
  // The window is looked up before the command is judged, so an unknown command with an unknown
  // label is answered with "no window".
  if (!facts) return respond(ErrorText{"window: no window " + *label});
  if (auto answer = windowQuery(call.command, *facts)) return respond(*answer);
  respond(unknownPluginCommand(name(), call.command));
}

}  // namespace verdalin::platform
