#pragma once
#include <gtk/gtk.h>

#include "platform/core/desktop.hpp"

namespace verdalin::platform::gtk {

/// The desktop's own file chooser (a portal where there is one), modal to `parent`.
void showFileChooser(GtkWindow* parent, const FileDialogRequest& request, FileDialogAnswer answer);

/// A message box with OK, or OK and Cancel, modal to `parent`.
void showMessageBox(GtkWindow* parent, const MessageRequest& request, MessageAnswer answer);

}  // namespace verdalin::platform::gtk
