#pragma once
#include <vector>

#include "platform/core/desktop.hpp"
#include "window_state.hpp"

namespace verdalin::platform::gtk {

/// The monitors of the default display, in physical pixels.
std::vector<Monitor> listMonitors();

/// True when some part of the remembered window lies on a monitor.
bool liesOnAMonitor(const WindowState& state);

}  // namespace verdalin::platform::gtk
