#include "web_process_heap.hpp"

#include <glib.h>

namespace verdalin::platform::gtk {

void useSystemAllocatorInWebProcesses() {
  // WebKit's switch, read by each of its processes at start; they inherit our environment.
  g_setenv("Malloc", "1", FALSE);
}

}  // namespace verdalin::platform::gtk
