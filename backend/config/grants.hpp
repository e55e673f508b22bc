#pragma once
#include "platform/core/permissions.hpp"

namespace verdalin::config {

/// The plugin commands the pages of the main window may call, with their scopes.
/// The application's own commands are not in it: pages of our own origin call them freely.
platform::GrantTable build_grant_table();

}  // namespace verdalin::config
