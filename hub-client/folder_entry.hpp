#pragma once
#include <string>

#include "platform/core/file_descriptor.hpp"

namespace verdalin::hub_client {

// Names inside an opened media or part folder. A link there is never followed and a
// FIFO or device never waited on: only a regular file is opened or counted.

/// The regular file `name` in the folder, opened with `flags` (O_CREAT creates it);
/// an invalid descriptor when it is missing, something else, or cannot be opened.
platform::FileDescriptor openRegularIn(int folder, const std::string& name, int flags);

/// Whether `name` in the folder is a regular file itself, not a link to one.
bool isRegularIn(int folder, const std::string& name);

}  // namespace verdalin::hub_client
