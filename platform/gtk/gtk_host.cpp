#include "gtk_host.hpp"

#include <gtk/gtk.h>
#include <signal.h>
#include <glib-unix.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "call_channel.hpp"
#include "dialogs.hpp"
#include "gobject_ptr.hpp"
#include "main_thread.hpp"
#include "monitors.hpp"
#include "platform/core/atomic_file.hpp"
#include "platform/core/fatal.hpp"
#include "platform/core/log.hpp"
#include "platform/plugins/window_state_plugin.hpp"
#include "reexec.hpp"
#include "schemes.hpp"
#include "web_process_heap.hpp"
#include "web_window.hpp"
#include "window_rules.hpp"

namespace verdalin::platform {
namespace gtk {
namespace {

constexpr const char* kTarget = "verdalin_platform::gtk";
constexpr auto kPopoutCloseDelay = std::chrono::seconds(1);
/// How long the main page may take over its writes before the window closes anyway:
/// longer than the page's own limit for the save flush, so only a page that never answers
/// meets it and the program can always be closed.
constexpr auto kPageCloseLimit = std::chrono::seconds(45);

/// Numbers for pop-out labels: taken once each, for the life of the process.
std::atomic<std::uint64_t> popoutCounter{0};

/// Pages of our own, the files they load and the documents a web view makes itself.
bool isNavigable(std::string_view uri) {
  for (std::string_view scheme : {"verdalin:", "asset:", "about:", "blob:", "data:"})
    if (uri.starts_with(scheme)) return true;
  return false;
}

std::string readWholeFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

GObjectPtr<WebKitWebContext> makeWebContext(const KnownFolders& folders) {
  if (folders.appLocalData.empty())
    return adopt(webkit_web_context_new_with_website_data_manager(adopt(webkit_website_data_manager_new_ephemeral()).get()));
  auto base = folders.appLocalData / "webview";
  auto data = (base / "data").string(), cache = (base / "cache").string();
  auto manager = adopt(webkit_website_data_manager_new("base-data-directory", data.c_str(), "base-cache-directory",
                                                       cache.c_str(), nullptr));
  return adopt(webkit_web_context_new_with_website_data_manager(manager.get()));
}

GObjectPtr<WebKitSettings> makeSettings() {
  auto settings = adopt(webkit_settings_new());
  webkit_settings_set_javascript_can_open_windows_automatically(settings.get(), TRUE);
  webkit_settings_set_enable_webgl(settings.get(), TRUE);
  webkit_settings_set_enable_developer_extras(settings.get(), FALSE);
  return settings;
}

class GtkHost final : public WindowHost {
 public:
  explicit GtkHost(App& app)
      : app_(app),
        context_(makeWebContext(app.folders())),
        settings_(makeSettings()),
        channel_(app, [this](std::string_view label) -> WebKitWebView* {
          auto* window = find(label);
          return window ? window->view() : nullptr;
        }),
        stateFile_(app.folders().appData.empty() ? std::filesystem::path()
                                                 : app.folders().appData / kWindowStateFile),
        states_(stateFile_.empty() ? WindowStates{} : parseWindowStates(readWholeFile(stateFile_))) {
    registerSchemes(context_.get(), app_);
  }

  int run() {
    closeOnSignals();
    postToMainThread([this] {
      if (auto started = app_.start(); !started) fatalError(started.error());
    });
    gtk_main();
    // Windows still open when the page asked to exit; their destroy handlers find none left.
    auto closing = std::move(windows_);
    windows_.clear();
    closing.clear();
    if (restarting_) {
      auto reason = startAnew();
      logError(kTarget, "restart failed: " + reason);
      return 1;
    }
    return exitCode_;
  }

  std::expected<void, std::string> createWindow(const WindowConfig& config) override {
    auto& window = addWindow(config.label, nullptr);
    auto* gtkWindow = window.window();
    gtk_window_set_title(gtkWindow, config.title.c_str());
    gtk_window_set_default_size(gtkWindow, static_cast<int>(config.width), static_cast<int>(config.height));
    if (config.minWidth || config.minHeight) {
      GdkGeometry limits{};
      limits.min_width = static_cast<int>(config.minWidth.value_or(0));
      limits.min_height = static_cast<int>(config.minHeight.value_or(0));
      gtk_window_set_geometry_hints(gtkWindow, nullptr, &limits, GDK_HINT_MIN_SIZE);
    }
    gtk_window_set_resizable(gtkWindow, config.resizable);
    gtk_window_set_decorated(gtkWindow, config.decorations);
    gtk_window_set_keep_above(gtkWindow, config.alwaysOnTop);
    gtk_window_set_skip_taskbar_hint(gtkWindow, config.skipTaskbar);
    if (config.center) gtk_window_set_position(gtkWindow, GTK_WIN_POS_CENTER);
    if (config.x && config.y) gtk_window_move(gtkWindow, static_cast<int>(*config.x), static_cast<int>(*config.y));
    if (config.maximized) gtk_window_maximize(gtkWindow);
    if (config.fullscreen) gtk_window_fullscreen(gtkWindow);
    if (track_window_state(config.label)) restore(window);

    g_signal_connect(window.view(), "create", G_CALLBACK(onCreate), this);
    auto address = config.url.find("://") == std::string::npos ? std::string(kAppOrigin) + "/" + config.url : config.url;
    webkit_web_view_load_uri(window.view(), address.c_str());
    if (config.visible) gtk_widget_show_all(GTK_WIDGET(gtkWindow));
    return {};
  }

  void exit(int code) override {
    postToMainThread([this, code] {
      exitCode_ = code;
      closeAllWindows();
    });
  }

  void restart() override {
    postToMainThread([this] {
      restarting_ = true;
      closeAllWindows();
    });
  }

  void pickFiles(const FileDialogRequest& request, FileDialogAnswer answer) override {
    showFileChooser(mainWindow(), request, std::move(answer));
  }

  void showMessage(const MessageRequest& request, MessageAnswer answer) override {
    showMessageBox(mainWindow(), request, std::move(answer));
  }

  std::expected<void, std::string> openExternal(const std::string& url) override {
    GError* failure = nullptr;
    if (g_app_info_launch_default_for_uri(url.c_str(), launchContextForOtherPrograms().get(), &failure)) return {};
    GErrorPtr error(failure);
    return std::unexpected("opener: " + std::string(error ? error->message : "no handler for " + url));
  }

  std::vector<Monitor> availableMonitors() override { return listMonitors(); }

  std::optional<WindowFacts> windowFacts(std::string_view label) override {
    auto* window = find(label);
    if (!window) return std::nullopt;
    return window->facts();
  }

  std::expected<void, std::string> saveWindowStates() override {
    if (stateFile_.empty()) return std::unexpected("no application data folder");
    for (const auto& [label, window] : windows_)
      if (track_window_state(label)) states_[label] = window->state();
    std::error_code error;
    std::filesystem::create_directories(stateFile_.parent_path(), error);
    auto written = writeFileAtomically(stateFile_, serializeWindowStates(states_));
    if (!written) logWarn(kTarget, "window state not saved: " + written.error());
    return written;
  }

  std::expected<void, std::string> restoreWindowState(std::string_view label) override {
    auto* window = find(label);
    if (!window) return std::unexpected("no window " + std::string(label));
    if (!track_window_state(label)) return std::unexpected("the state of " + std::string(label) + " is not kept");
    restore(*window);
    return {};
  }

 private:
  WebWindow* find(std::string_view label) const {
    auto found = windows_.find(label);
    return found == windows_.end() ? nullptr : found->second.get();
  }

  WebWindow* findByWidget(GtkWidget* widget) const {
    for (const auto& [label, window] : windows_)
      if (GTK_WIDGET(window->window()) == widget) return window.get();
    return nullptr;
  }

  GtkWindow* mainWindow() const {
    auto* window = find("main");
    return window ? window->window() : nullptr;
  }

  /// A window with its own content manager, so every call names the window it came
  /// from; a pop-out's web view is related to its opener's.
  WebWindow& addWindow(const std::string& label, WebKitWebView* opener) {
    GObjectPtr<WebKitUserContentManager> content;
    WebKitWebView* view = nullptr;
    if (opener) {
      // The pop-out's page shares the opener's process and content manager.
      view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_related_view(opener));
      content = retain(webkit_web_view_get_user_content_manager(view));
    } else {
      content = adopt(webkit_user_content_manager_new());
      channel_.attach(content.get(), label);
      view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(), "user-content-manager",
                                          content.get(), "settings", settings_.get(), nullptr));
    }
    auto window = std::make_unique<WebWindow>(label, view, std::move(content));
    g_signal_connect(window->window(), "delete-event", G_CALLBACK(onDeleteEvent), this);
    g_signal_connect(window->window(), "destroy", G_CALLBACK(onDestroyed), this);
    g_signal_connect(window->view(), "decide-policy", G_CALLBACK(onDecidePolicy), nullptr);
    return *windows_.emplace(label, std::move(window)).first->second;
  }

  void restore(WebWindow& window) {
    auto state = states_.find(window.label());
    if (state != states_.end()) window.apply(state->second, liesOnAMonitor(state->second));
  }

  void emit(WindowEvent::Kind kind, const std::string& label) {
    if (app_.handlers().windowEvent) app_.handlers().windowEvent(app_, WindowEvent{kind, label});
  }

  /// The main page asks for a new window: only the pop-out page of our own origin gets one.
  static GtkWidget* onCreate(WebKitWebView* opener, WebKitNavigationAction* action, gpointer self) {
    auto& host = *static_cast<GtkHost*>(self);
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (!uri || !isPopoutRequest(uri)) {
      logDebug(kTarget, std::string("new window refused: ") + (uri ? uri : ""));
      return nullptr;
    }
    auto& window = host.addWindow(popoutLabel(popoutCounter.fetch_add(1)), opener);
    gtk_window_set_title(window.window(), host.app_.context().config.productName.c_str());
    g_signal_connect(window.view(), "notify::title", G_CALLBACK(onTitle), self);
    g_signal_connect(window.view(), "ready-to-show", G_CALLBACK(onReadyToShow), nullptr);
    g_signal_connect(window.view(), "load-changed", G_CALLBACK(onPopoutLoad), self);
    return GTK_WIDGET(window.view());
  }

  /// The pop-out shows with the size and position its opener asked for, where it asked.
  static void onReadyToShow(WebKitWebView* view, gpointer) {
    auto* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
    GdkRectangle asked{};
    webkit_window_properties_get_geometry(webkit_web_view_get_window_properties(view), &asked);
    if (asked.width > 0 && asked.height > 0) gtk_window_set_default_size(GTK_WINDOW(toplevel), asked.width, asked.height);
    if (asked.x != 0 || asked.y != 0) gtk_window_move(GTK_WINDOW(toplevel), asked.x, asked.y);
    gtk_widget_show_all(toplevel);
  }

  static void onPopoutLoad(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
    if (event != WEBKIT_LOAD_COMMITTED) return;
    auto* window = static_cast<GtkHost*>(self)->findByWidget(gtk_widget_get_toplevel(GTK_WIDGET(view)));
    if (window) CallChannel::nameWindow(view, window->label());
  }

  static void onTitle(WebKitWebView* view, GParamSpec*, gpointer self) {
    const char* title = webkit_web_view_get_title(view);
    if (!title || title != kCloseMarker) return;
    auto& host = *static_cast<GtkHost*>(self);
    auto* window = host.findByWidget(gtk_widget_get_toplevel(GTK_WIDGET(view)));
    if (!window) return;
    // Not inside the web view's own signal: the window goes on the next turn of the loop.
    postToMainThread([&host, label = window->label()] { host.destroyWindow(label); });
  }

  /// Saves the window states and destroys every window while the loop still runs, so the
  /// web engine takes its pages down in order; the last window to go ends the loop.
  void closeAllWindows() {
    saveWindowStates();
    if (windows_.empty()) return gtk_main_quit();
    if (auto* main = find("main")) return main->destroy();
    windows_.begin()->second->destroy();
    closeAllWindows();
  }

  void destroyWindow(const std::string& label) {
    if (auto* window = find(label)) window->destroy();
  }

  static gboolean onDeleteEvent(GtkWidget* widget, GdkEvent*, gpointer self) {
    auto& host = *static_cast<GtkHost*>(self);
    auto* window = host.findByWidget(widget);
    if (!window) return FALSE;
    auto label = window->label();
    host.emit(WindowEvent::Kind::CloseRequested, label);
    if (isPopoutLabel(label)) {
      // The page hands its panels back to the main window before the pop-out goes.
      window->runScript(kUnloadScript);
      postToMainThreadAfter(kPopoutCloseDelay, [&host, label] { host.destroyWindow(label); });
      return TRUE;
    }
    if (label == "main") {
      // A second request while the page is still writing: the person insists.
      if (host.mainCloseHeld_) host.mainCloseHeld_ = false;
      else return host.askPageToClose(*window);
    }
    if (track_window_state(label)) host.saveWindowStates();
    return FALSE;
  }

  /// Holds the main window's close back and lets the page end the process once what the
  /// person typed is written. The page's answer, or its silence past the limit, decides.
  gboolean askPageToClose(WebWindow& main) {
    mainCloseHeld_ = true;
    auto round = ++closeRound_;
    webkit_web_view_call_async_javascript_function(main.view(), kCloseRequestScript.data(),
                                                   static_cast<gssize>(kCloseRequestScript.size()), nullptr, nullptr,
                                                   nullptr, nullptr, onCloseAnswer, new CloseRound{this, round});
    postToMainThreadAfter(kPageCloseLimit, [this, round] {
      if (!isHeldRound(round)) return;
      logWarn(kTarget, "the page did not answer the close request; closing anyway");
      closeMainNow();
    });
    return TRUE;
  }

  struct CloseRound {
    GtkHost* host;
    std::uint64_t number;
  };

  bool isHeldRound(std::uint64_t round) const { return mainCloseHeld_ && round == closeRound_; }

  /// "stays" keeps the window (the page shows why); anything else, a failed script too, closes it.
  static void onCloseAnswer(GObject* view, GAsyncResult* result, gpointer data) {
    std::unique_ptr<CloseRound> round(static_cast<CloseRound*>(data));
    GError* failure = nullptr;
    GObjectPtr<JSCValue> value(
        webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &failure));
    GErrorPtr error(failure);
    auto& host = *round->host;
    if (!host.isHeldRound(round->number)) return;
    GCharPtr answer(value && jsc_value_is_string(value.get()) ? jsc_value_to_string(value.get()) : nullptr);
    if (answer && answer.get() == kCloseStaysAnswer) {
      host.mainCloseHeld_ = false;
      return;
    }
    if (error) logWarn(kTarget, std::string("close request not answered: ") + error->message);
    host.closeMainNow();
  }

  /// Destroying the main window takes the pop-outs with it and ends the loop.
  void closeMainNow() {
    mainCloseHeld_ = false;
    // Not inside a web view callback: the window goes on the next turn of the loop.
    postToMainThread([this] {
      if (!find("main")) return;
      saveWindowStates();
      destroyWindow("main");
    });
  }

  static void onDestroyed(GtkWidget* widget, gpointer self) {
    auto& host = *static_cast<GtkHost*>(self);
    auto* window = host.findByWidget(widget);
    if (!window) return;
    auto label = window->label();
    host.channel_.forget(label);
    host.windows_.erase(label);
    host.emit(WindowEvent::Kind::Destroyed, label);
    if (label == "main") {
      host.mainCloseHeld_ = false;
      std::vector<std::string> popouts;
      for (const auto& [other, unused] : host.windows_)
        if (isPopoutLabel(other)) popouts.push_back(other);
      for (const auto& popout : popouts) host.destroyWindow(popout);
    }
    if (host.windows_.empty()) gtk_main_quit();
  }

  static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (uri && isNavigable(uri)) return FALSE;
    logDebug(kTarget, std::string("navigation refused: ") + (uri ? uri : ""));
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }

  /// SIGTERM, SIGHUP (the session ends) and SIGINT close the main window as a person
  /// would, so the page writes what is under way first. The web engine starts threads
  /// before `main` blocks these signals, so they are taken by a handler of the event loop
  /// here rather than by a waiting thread.
  void closeOnSignals() {
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    for (int stop : {SIGTERM, SIGHUP, SIGINT}) {
      g_unix_signal_add(stop, onStopSignal, this);
      sigaddset(&stopSignals, stop);
    }
    pthread_sigmask(SIG_UNBLOCK, &stopSignals, nullptr);
  }

  static gboolean onStopSignal(gpointer self) {
    auto& host = *static_cast<GtkHost*>(self);
    if (auto* window = host.mainWindow()) gtk_window_close(window);
    else gtk_main_quit();
    return G_SOURCE_CONTINUE;
  }

  App& app_;
  GObjectPtr<WebKitWebContext> context_;
  GObjectPtr<WebKitSettings> settings_;
  CallChannel channel_;
  std::filesystem::path stateFile_;
  WindowStates states_;
  std::map<std::string, std::unique_ptr<WebWindow>, std::less<>> windows_;
  int exitCode_ = 0;
  bool restarting_ = false;
  /// The main window's close is held back while the page writes; a new request or the
  /// page's answer ends the round, so late answers of an earlier round are not heeded.
  bool mainCloseHeld_ = false;
  std::uint64_t closeRound_ = 0;
};

}  // namespace
}  // namespace gtk

int runGtkHost(App& app) {
  gtk::useSystemAllocatorInWebProcesses();
  if (!gtk_init_check(nullptr, nullptr)) fatalError("error while running Verdalin: the display cannot be opened");
  gtk::GtkHost host(app);
  app.attachHost(host);
  return host.run();
}

}  // namespace verdalin::platform
