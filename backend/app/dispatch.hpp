#pragma once
#include "platform/core/command_call.hpp"

namespace verdalin::app {

/// Takes a call of one of the page's commands. Inline commands are answered before
/// this returns; task commands are moved into a task and answered from there.
/// False (and nothing answered) when the name is none of ours.
bool dispatch_command(platform::CommandCall& call);

}  // namespace verdalin::app
