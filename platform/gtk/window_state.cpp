#include "window_state.hpp"

#include "platform/core/json.hpp"

namespace verdalin::platform::gtk {

WindowStates parseWindowStates(std::string_view text) {
  WindowStates states;
  auto file = Json::parse(text, nullptr, false);
  if (!file.is_object()) return states;
  for (const auto& [label, entry] : file.items()) {
    if (!entry.is_object()) continue;
    auto number = [&](const char* key) { return entry.contains(key) && entry[key].is_number_integer(); };
    auto flag = [&](const char* key) { return entry.contains(key) && entry[key].is_boolean(); };
    if (!number("x") || !number("y") || !number("width") || !number("height") || !flag("maximized") ||
        !flag("fullscreen"))
      continue;
    WindowState state{entry["x"].get<int>(),        entry["y"].get<int>(),         entry["width"].get<int>(),
                      entry["height"].get<int>(),   entry["maximized"].get<bool>(), entry["fullscreen"].get<bool>()};
    if (state.width > 0 && state.height > 0) states.emplace(label, state);
  }
  return states;
}

std::string serializeWindowStates(const WindowStates& states) {
  Json file = Json::object();
  for (const auto& [label, state] : states)
    file[label] = {{"x", state.x},
                   {"y", state.y},
                   {"width", state.width},
                   {"height", state.height},
                   {"maximized", state.maximized},
                   {"fullscreen", state.fullscreen}};
  return file.dump(2);
}

}  // namespace verdalin::platform::gtk
