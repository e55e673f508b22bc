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
# Window test files run side by side: each starts its search for a free display at a number
# of its own, its place among the files, so the files of one checkout do not contend for a
# display. Another checkout's tests may still hold it: the server's lock file then turns the
# second server away and xvfb-run tries the next number.
place=$(printf '%s\n' tests/window/*.window.ts | grep -n -x -F "tests/window/$(basename "$file")" | cut -d: -f1)
[[ -n $place ]] || { echo "not a window test file: $file"; exit 1; }
first_display=$(( 100 + place * 4 ))
# -noreset: by default the server resets when its last client leaves, and drops a client
# connecting meanwhile. Between a program that has ended (or Chromium) and the next start the
# count can touch nought, and the new start then finds no display.
VERDALIN_BINARY=$binary exec tests/secret_service_session.sh xvfb-run -a -n "$first_display" -s "-screen 0 1920x1080x24 -noreset" npx vitest run -c vitest.window.config.ts "$file"
