#pragma once
#include <webkit2/webkit2.h>

#include "platform/core/app.hpp"

namespace verdalin::platform::gtk {

/// Registers the application's own scheme (the embedded front end with its content
/// security policy) and the asset scheme (files of the asset scope, readable by the
/// page's scripts and canvas) on a web context, both secure and CORS-enabled.
void registerSchemes(WebKitWebContext* context, App& app);

}  // namespace verdalin::platform::gtk
