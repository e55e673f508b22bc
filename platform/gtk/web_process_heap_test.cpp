// A page that builds a large heap, lets half of it go in scattered runs and goes on
// allocating and sending large messages, as an import's commit does, under Xvfb.
#include "web_process_heap.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace verdalin::platform::gtk {
namespace {

constexpr const char* kPage = R"html(<script>
(async () => {
  const post = (text) => window.webkit.messageHandlers.probe.postMessage(text)
  const kept = [], dropped = []
  // Runs of 4,096 objects fill whole heap blocks, so letting one list go frees every other block.
  for (let i = 0; i < 3_000_000; i++) ((i >> 12) & 1 ? dropped : kept).push({ id: 'I' + i, n: i, at: { n: i } })
  await post('built')
  dropped.length = 0
  for (let round = 0; round < 10; round++) {
    await new Promise((resolve) => setTimeout(resolve, 1000))
    const garbage = []
    for (let i = 0; i < 1_000_000; i++) garbage.push({ i, text: 'g' + i })
    await post(JSON.stringify({ round, rows: 'r'.repeat(500_000) }))
  }
  // The allocator hands pages back a few seconds after they came free.
  await new Promise((resolve) => setTimeout(resolve, 5000))
  window.kept = kept
  await post('done')
})()
</script>)html";

std::optional<std::string> processName(const std::filesystem::path& process) {
  std::ifstream file(process / "comm");
  std::string name;
  if (!std::getline(file, name)) return std::nullopt;
  return name;
}

/// The web process among this process's descendants (a sandbox may stand between).
int webProcess(int parent) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    int pid = std::atoi(entry.path().filename().c_str());
    if (pid <= 0) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    int ppid = std::atoi(line.c_str() + line.find(' ', close + 2) + 1);
    if (ppid != parent) continue;
    if (processName(entry.path()).value_or("").starts_with("WebKitWebProces")) return pid;
    if (int below = webProcess(pid)) return below;
  }
  return 0;
}

int mappingsOf(int pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  int lines = 0;
  for (std::string line; std::getline(maps, line);) ++lines;
  return lines;
}

struct Probe {
  int built = 0;
  int done = 0;
  GMainLoop* loop = nullptr;
};

gboolean onProbe(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
  auto& probe = *static_cast<Probe*>(data);
  char* text = jsc_value_to_string(value);
  std::string_view said(text);
  if (said == "built") probe.built = mappingsOf(webProcess(getpid()));
  if (said == "done") {
    probe.done = mappingsOf(webProcess(getpid()));
    g_main_loop_quit(probe.loop);
  }
  g_free(text);
  auto* answer = jsc_value_new_string(jsc_value_get_context(value), "ok");
  webkit_script_message_reply_return_value(reply, answer);
  g_object_unref(answer);
  return TRUE;
}

TEST(WebProcessHeap, MappingsStayFewWhenALargeHeapIsLetGo) {
  useSystemAllocatorInWebProcesses();
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "needs a display";
  Probe probe;
  probe.loop = g_main_loop_new(nullptr, FALSE);
  auto* manager = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, "probe", nullptr);
  g_signal_connect(manager, "script-message-with-reply-received::probe", G_CALLBACK(onProbe), &probe);
  auto* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  auto* view = webkit_web_view_new_with_user_content_manager(manager);
  gtk_container_add(GTK_CONTAINER(window), view);
  gtk_widget_show_all(window);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), kPage, "http://localhost/");
  g_timeout_add_seconds(150, [](gpointer loop) { return g_main_loop_quit(static_cast<GMainLoop*>(loop)), FALSE; }, probe.loop);
  g_main_loop_run(probe.loop);

  ASSERT_GT(probe.built, 0) << "the page never built its heap";
  ASSERT_GT(probe.done, 0) << "the page never finished";
  // WebKit's allocator leaves some 3,500 more here; a mapping for each of the page's
  // messages would be far fewer than the bound.
  EXPECT_LT(probe.done - probe.built, 1000) << probe.built << " mappings after the heap was built, " << probe.done << " at the end";
  gtk_widget_destroy(window);
  g_main_loop_unref(probe.loop);
}

TEST(WebProcessHeap, OtherProgramsStartWithoutTheSwitch) {
  useSystemAllocatorInWebProcesses();
  ASSERT_STREQ(g_getenv("Malloc"), "1");
  auto context = launchContextForOtherPrograms();
  char** environment = g_app_launch_context_get_environment(context.get());
  EXPECT_EQ(g_environ_getenv(environment, "Malloc"), nullptr);
  EXPECT_NE(g_environ_getenv(environment, "HOME"), nullptr) << "the rest of the environment goes along";
  g_strfreev(environment);
}

}  // namespace
}  // namespace verdalin::platform::gtk
