/*
 * Hands work to the GLib main loop as one-shot sources; each source owns a heap copy of its
 * function, which release deletes when the source is removed.
 */
#include "main_thread.hpp"

#include <glib.h>

namespace verdalin::platform::gtk {
namespace {

gboolean runOnce(gpointer data) {
  (*static_cast<std::function<void()>*>(data))();
  return G_SOURCE_REMOVE;
}

void release(gpointer data) { delete static_cast<std::function<void()>*>(data); }

}  // namespace

void postToMainThread(std::function<void()> work) {
  // Default priority, above GLib's usual idle priority, keeps posted work from waiting behind
  // redraws.
  g_idle_add_full(G_PRIORITY_DEFAULT, runOnce, new std::function<void()>(std::move(work)), release);
}

void postToMainThreadAfter(std::chrono::milliseconds delay, std::function<void()> work) {
  g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()), runOnce,
                     new std::function<void()>(std::move(work)), release);
}

}  // namespace verdalin::platform::gtk
