#pragma once
#include <gio/gio.h>

#include "gobject_ptr.hpp"

namespace verdalin::platform::gtk {

/// Has the web processes started after this call allocate with the system allocator.
/// WebKit's own allocator marks every run of pages it gives back to the system as left
/// out of core dumps, and that mark splits the heap's mapping at each run: once a page has
/// held a large import and let it go, its process reaches the kernel's limit on mappings,
/// after which every new mapping fails, among them the shared memory a large call travels
/// in, and the web view dies. The system allocator gives pages back without the mark.
/// Before the first web view; a value the user set stays.
void useSystemAllocatorInWebProcesses();

/// The launch context for other programs the window opens (a browser for a link): they
/// get the environment without the switch that is meant for our web processes only.
GObjectPtr<GAppLaunchContext> launchContextForOtherPrograms();

}  // namespace verdalin::platform::gtk
