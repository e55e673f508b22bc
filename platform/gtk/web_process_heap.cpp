#include "web_process_heap.hpp"

namespace verdalin::platform::gtk {

namespace {

/// WebKit's switch, read by each of its processes at start; they inherit our environment.
constexpr const char* kSystemAllocatorSwitch = "Malloc";

bool switchedHere = false;

}  // namespace

void useSystemAllocatorInWebProcesses() {
  if (g_getenv(kSystemAllocatorSwitch)) return;
  g_setenv(kSystemAllocatorSwitch, "1", TRUE);
  switchedHere = true;
}

GObjectPtr<GAppLaunchContext> launchContextForOtherPrograms() {
  auto context = adopt(g_app_launch_context_new());
  if (switchedHere) g_app_launch_context_unsetenv(context.get(), kSystemAllocatorSwitch);
  return context;
}

}  // namespace verdalin::platform::gtk
