#pragma once
#include "platform/core/app.hpp"

namespace verdalin::platform {

/// Runs the application in desktop windows: GTK 3 with WebKitGTK. Sets the plugins
/// up, calls the set-up hook once the event loop runs, and returns the exit code when
/// the last window has gone or the page asked to exit. A restart asked for by the page
/// starts the program anew in this process and does not return.
int runGtkHost(App& app);

}  // namespace verdalin::platform
