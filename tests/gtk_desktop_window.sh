#!/bin/bash
# One test file of the desktop window on a virtual display (tests/window/). Needs
# xvfb-run, xdotool, xwininfo, ImageMagick, python3, sqlite3 and Chromium.
# VERDALIN_SCREENSHOTS=<folder> keeps the screenshots the test takes.
set -u

binary=$(realpath "${1:?usage: gtk_desktop_window.sh path/to/verdalin tests/window/<file>.window.ts}")
file=${2:?usage: gtk_desktop_window.sh path/to/verdalin tests/window/<file>.window.ts}
for tool in xvfb-run xdotool xwininfo import compare python3 sqlite3; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done
cd "$(dirname "$0")/.." || exit 1
VERDALIN_BINARY=$binary exec xvfb-run -a -s "-screen 0 1920x1080x24" npx vitest run -c vitest.window.config.ts "$file"
