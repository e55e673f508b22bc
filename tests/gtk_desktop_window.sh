#!/bin/bash
# One test file of the desktop window on a virtual display (tests/window/). Needs
# xvfb-run, xdotool, xwininfo, ImageMagick, python3, sqlite3 and Chromium; with
# dbus-run-session and gnome-keyring-daemon the window gets a private unlocked keyring,
# so it can keep a hub sign-in.
# VERDALIN_SCREENSHOTS=<folder> keeps the screenshots the test takes.
set -u

binary=$(realpath "${1:?usage: gtk_desktop_window.sh path/to/verdalin tests/window/<file>.window.ts}")
file=${2:?usage: gtk_desktop_window.sh path/to/verdalin tests/window/<file>.window.ts}
for tool in xvfb-run xdotool xwininfo convert python3 sqlite3; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done
cd "$(dirname "$0")/.." || exit 1
# Window test files run side by side: each starts its search for a free display at its own
# number, so two servers starting at once do not race for the same one.
first_display=$(( 100 + $(cksum <<<"$file" | cut -d' ' -f1) % 400 * 2 ))
VERDALIN_BINARY=$binary exec tests/secret_service_session.sh xvfb-run -a -n "$first_display" -s "-screen 0 1920x1080x24" npx vitest run -c vitest.window.config.ts "$file"
