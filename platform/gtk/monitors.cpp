/*
 * Reads the monitors from GDK's default display, to list them and to test whether a stored window
 * position can still be seen. Without a display the list is empty and the test fails.
 */
#include "monitors.hpp"

#include <gtk/gtk.h>

namespace verdalin::platform::gtk {

std::vector<Monitor> listMonitors() {
  std::vector<Monitor> monitors;
  auto* display = gdk_display_get_default();
  if (!display) return monitors;
  for (int i = 0, count = gdk_display_get_n_monitors(display); i < count; ++i) {
    auto* monitor = gdk_display_get_monitor(display, i);
    GdkRectangle area;
    gdk_monitor_get_geometry(monitor, &area);
    int scale = gdk_monitor_get_scale_factor(monitor);
    const char* model = gdk_monitor_get_model(monitor);
    // GDK reports scaled units: an area 1920 wide at scale 2 is listed as 3840.
    monitors.push_back({model ? model : "", area.x * scale, area.y * scale, area.width * scale, area.height * scale,
                        static_cast<double>(scale)});
  }
  return monitors;
}

bool liesOnAMonitor(const WindowState& state) {
  auto* display = gdk_display_get_default();
  if (!display) return false;
  GdkRectangle window{state.x, state.y, state.width, state.height};
  for (int i = 0, count = gdk_display_get_n_monitors(display); i < count; ++i) {
    GdkRectangle area;
    gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &area);
    // Any overlap is enough, so a window partly off the screen still counts; merely touching an
    // edge does not.
    if (gdk_rectangle_intersect(&window, &area, nullptr)) return true;
  }
  return false;
}

}  // namespace verdalin::platform::gtk
