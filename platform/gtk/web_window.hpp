#pragma once
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>
#include <string_view>

#include "gobject_ptr.hpp"
#include "platform/core/desktop.hpp"
#include "window_state.hpp"

namespace verdalin::platform::gtk {

/// One top-level window holding one web view, known by its label. It keeps track of
/// its geometry while neither maximised nor full screen, so that state can be saved.
/// The object lives exactly as long as its window: destroying the object destroys the
/// window, and whoever owns the object drops it when GTK destroys the window.
class WebWindow {
 public:
  WebWindow(std::string label, WebKitWebView* view, GObjectPtr<WebKitUserContentManager> content);
  ~WebWindow();
  WebWindow(const WebWindow&) = delete;
  WebWindow& operator=(const WebWindow&) = delete;

  const std::string& label() const { return label_; }
  GtkWindow* window() const { return GTK_WINDOW(window_); }
  WebKitWebView* view() const { return view_; }

  /// Runs a script in the page; its outcome is not looked at.
  void runScript(std::string_view script);
  /// Destroys the native window now, without a close request; the owner then drops this object.
  void destroy();

  WindowState state() const;
  /// Size and flags apply at once; the position only when `placed` (it lies on a monitor).
  void apply(const WindowState& state, bool placed);
  WindowFacts facts() const;

 private:
  static gboolean onConfigure(GtkWidget*, GdkEventConfigure* event, gpointer self);
  static gboolean onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self);

  std::string label_;
  GtkWidget* window_;
  WebKitWebView* view_;
  GObjectPtr<WebKitUserContentManager> content_;
  WindowState normal_;
};

}  // namespace verdalin::platform::gtk
