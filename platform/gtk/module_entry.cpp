// The desktop module's one entry point; the program finds it with dlsym.
#include "gtk_host.hpp"
#include "platform/core/desktop_loader.hpp"

extern "C" __attribute__((visibility("default"))) int verdalin_run_desktop(verdalin::platform::App* app) {
  static_assert(std::is_same_v<decltype(&verdalin_run_desktop), verdalin::platform::DesktopEntry>);
  return verdalin::platform::runGtkHost(*app);
}
