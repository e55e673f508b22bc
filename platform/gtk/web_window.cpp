#include "web_window.hpp"

namespace verdalin::platform::gtk {

WebWindow::WebWindow(std::string label, WebKitWebView* view, GObjectPtr<WebKitUserContentManager> content)
    : label_(std::move(label)),
      window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)),
      view_(view),
      content_(std::move(content)) {
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  g_signal_connect(window_, "configure-event", G_CALLBACK(onConfigure), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(onWindowState), this);
}

WebWindow::~WebWindow() {
  g_signal_handlers_disconnect_by_data(window_, this);
  // A no-op when GTK is already destroying the window.
  gtk_widget_destroy(window_);
}

void WebWindow::destroy() { gtk_widget_destroy(window_); }

gboolean WebWindow::onConfigure(GtkWidget* widget, GdkEventConfigure*, gpointer self) {
  auto* window = static_cast<WebWindow*>(self);
  if (!window->normal_.maximized && !window->normal_.fullscreen) {
    gtk_window_get_position(GTK_WINDOW(widget), &window->normal_.x, &window->normal_.y);
    gtk_window_get_size(GTK_WINDOW(widget), &window->normal_.width, &window->normal_.height);
  }
  return FALSE;
}

gboolean WebWindow::onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  auto* window = static_cast<WebWindow*>(self);
  window->normal_.maximized = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  window->normal_.fullscreen = (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  return FALSE;
}

void WebWindow::runScript(std::string_view script) {
  webkit_web_view_evaluate_javascript(view_, std::string(script).c_str(), -1, nullptr, nullptr, nullptr, nullptr,
                                      nullptr);
}

WindowState WebWindow::state() const {
  auto state = normal_;
  if (!state.maximized && !state.fullscreen) {
    gtk_window_get_position(GTK_WINDOW(window_), &state.x, &state.y);
    gtk_window_get_size(GTK_WINDOW(window_), &state.width, &state.height);
  }
  return state;
}

void WebWindow::apply(const WindowState& state, bool placed) {
  gtk_window_resize(GTK_WINDOW(window_), state.width, state.height);
  if (placed) gtk_window_move(GTK_WINDOW(window_), state.x, state.y);
  if (state.maximized) gtk_window_maximize(GTK_WINDOW(window_));
  if (state.fullscreen) gtk_window_fullscreen(GTK_WINDOW(window_));
}

WindowFacts WebWindow::facts() const {
  WindowFacts facts;
  auto* window = GTK_WINDOW(window_);
  facts.title = gtk_window_get_title(window) ? gtk_window_get_title(window) : "";
  int scale = gtk_widget_get_scale_factor(window_);
  facts.scaleFactor = scale;
  int x = 0, y = 0, width = 0, height = 0;
  gtk_window_get_position(window, &x, &y);
  gtk_window_get_size(window, &width, &height);
  facts.x = x * scale;
  facts.y = y * scale;
  facts.width = width * scale;
  facts.height = height * scale;
  facts.innerWidth = gtk_widget_get_allocated_width(GTK_WIDGET(view_)) * scale;
  facts.innerHeight = gtk_widget_get_allocated_height(GTK_WIDGET(view_)) * scale;
  auto* gdkWindow = gtk_widget_get_window(window_);
  auto flags = gdkWindow ? gdk_window_get_state(gdkWindow) : GdkWindowState(0);
  facts.maximized = (flags & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  facts.fullscreen = (flags & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  facts.minimized = (flags & GDK_WINDOW_STATE_ICONIFIED) != 0;
  facts.focused = gtk_window_is_active(window);
  facts.visible = gtk_widget_get_visible(window_);
  facts.decorated = gtk_window_get_decorated(window);
  facts.resizable = gtk_window_get_resizable(window);
  return facts;
}

}  // namespace verdalin::platform::gtk
