/*
 * Shows the file chooser and the message box without waiting for them: each function builds its
 * dialog, moves the caller's answer to the heap, connects the response signal and returns. The
 * answer runs later, from the GTK main loop. The response handler puts the heap record into a
 * unique_ptr first, so it is freed once the answer has run. A cancelled chooser answers with an
 * empty list, a message box left without OK with false.
 */
#include "dialogs.hpp"

#include <filesystem>
#include <memory>

#include "file_patterns.hpp"
#include "gobject_ptr.hpp"

namespace verdalin::platform::gtk {
namespace {

/// A chooser waiting for its answer; freed when the answer came.
struct OpenChooser {
  // Holds the reference that gtk_file_chooser_native_new returned; GTK keeps none for the caller,
  // so the chooser must be held here until its response.
  GObjectPtr<GtkFileChooserNative> chooser;
  FileDialogAnswer answer;
};

void addFilters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
  for (const auto& filter : filters) {
    auto* entry = gtk_file_filter_new();
    gtk_file_filter_set_name(entry, filter.name.c_str());
    for (const auto& extension : filter.extensions)
      gtk_file_filter_add_pattern(entry, extensionPattern(extension).c_str());
    // The chooser takes the floating reference.
    gtk_file_chooser_add_filter(chooser, entry);
  }
}

void startIn(GtkFileChooser* chooser, const FileDialogRequest& request) {
  if (request.defaultPath.empty()) return;
  std::filesystem::path start(request.defaultPath);
  std::error_code error;
  // With an error_code, a missing or unreadable path gives false instead of throwing.
  if (std::filesystem::is_directory(start, error)) {
    gtk_file_chooser_set_current_folder(chooser, start.c_str());
    return;
  }
  // A path that is no existing directory is split: /data/tree.ged opens /data and, when saving,
  // proposes tree.ged. A bare tree.ged has no parent, so the folder is left alone.
  if (start.has_parent_path()) gtk_file_chooser_set_current_folder(chooser, start.parent_path().c_str());
  if (request.kind == FileDialogRequest::Kind::Save) gtk_file_chooser_set_current_name(chooser, start.filename().c_str());
}

void onChosen(GtkNativeDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<OpenChooser> open(static_cast<OpenChooser*>(data));
  std::vector<std::string> paths;
  if (response == GTK_RESPONSE_ACCEPT) {
    // The list and its names belong to the caller: each name is copied and freed, then the cells
    // go.
    GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
    for (GSList* at = files; at; at = at->next) {
      paths.emplace_back(static_cast<char*>(at->data));
      g_free(at->data);
    }
    g_slist_free(files);
  }
  open->answer(std::move(paths));
}

GtkMessageType messageType(MessageRequest::Kind kind) {
  switch (kind) {
    case MessageRequest::Kind::Warning: return GTK_MESSAGE_WARNING;
    case MessageRequest::Kind::Error: return GTK_MESSAGE_ERROR;
    case MessageRequest::Kind::Info: break;
  }
  return GTK_MESSAGE_INFO;
}

}  // namespace

void showFileChooser(GtkWindow* parent, const FileDialogRequest& request, FileDialogAnswer answer) {
  bool save = request.kind == FileDialogRequest::Kind::Save;
  // Saving comes first: a save request ignores both the directory and the multiple flag.
  auto action = save ? GTK_FILE_CHOOSER_ACTION_SAVE
                     : (request.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN);
  auto* native = gtk_file_chooser_native_new(request.title.empty() ? nullptr : request.title.c_str(), parent, action,
                                             save ? "_Save" : "_Open", "_Cancel");
  auto* chooser = GTK_FILE_CHOOSER(native);
  gtk_file_chooser_set_select_multiple(chooser, !save && request.multiple);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, save);
  addFilters(chooser, request.filters);
  startIn(chooser, request);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
  auto* open = new OpenChooser{adopt(native), std::move(answer)};
  g_signal_connect(native, "response", G_CALLBACK(onChosen), open);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
}

void showMessageBox(GtkWindow* parent, const MessageRequest& request, MessageAnswer answer) {
  // The message goes through "%s" so that a percent sign in it is shown, not read as a format.
  auto* box = gtk_message_dialog_new(parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                     messageType(request.kind),
                                     request.withCancel ? GTK_BUTTONS_OK_CANCEL : GTK_BUTTONS_OK, "%s",
                                     request.message.c_str());
  gtk_window_set_title(GTK_WINDOW(box), request.title.c_str());
  gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
  auto* pending = new MessageAnswer(std::move(answer));
  g_signal_connect(box, "response", G_CALLBACK(+[](GtkDialog* dialog, gint response, gpointer data) {
                     std::unique_ptr<MessageAnswer> owed(static_cast<MessageAnswer*>(data));
                     // The box is gone before the answer runs, so an answer that opens another
                     // dialog does not stack it on this one.
                     gtk_widget_destroy(GTK_WIDGET(dialog));
                     (*owed)(response == GTK_RESPONSE_OK);
                   }),
                   pending);
  gtk_widget_show(box);
}

}  // namespace verdalin::platform::gtk
