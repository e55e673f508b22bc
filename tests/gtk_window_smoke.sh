#!/bin/bash
# The desktop window on a virtual display: it opens with the configured title and size,
# the page boots, SIGTERM closes it cleanly, and the next start puts it back where it
# was left. Needs xvfb-run, xauth, xwininfo (x11-utils) and xdotool.
set -u

binary=${1:?usage: gtk_window_smoke.sh path/to/verdalin}

if [[ ${2:-} != --on-display ]]; then
  for tool in xvfb-run xwininfo xdotool; do
    command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
  done
  # -noreset: the second start must not meet the server resetting after the first has gone.
  exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" "$0" "$binary" --on-display
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_STATE_HOME=$work/state XDG_CONFIG_HOME=$work/config \
  XDG_CACHE_HOME=$work/cache
mkdir -p "$HOME"

fail() {
  echo "FAIL: $*"
  [[ -f $work/run.log ]] && tail -20 "$work/run.log"
  exit 1
}

# Starts the program and waits until its page has booted; sets $pid and $window.
start() {
  "$binary" >"$work/run.log" 2>&1 &
  pid=$!
  for _ in $(seq 120); do
    grep -q "page booted" "$work/run.log" && break
    kill -0 "$pid" 2>/dev/null || fail "the program ended before the page booted"
    sleep 0.5
  done
  grep -q "page booted" "$work/run.log" || fail "the page did not boot within a minute"
  # A short-lived window closing during the search makes xdotool give up: ask again.
  for _ in $(seq 10); do
    window=$(xdotool search --onlyvisible --name '^Verdalin$' 2>/dev/null | head -1)
    [[ -n $window ]] && break
    sleep 0.5
  done
  [[ -n $window ]] || fail "no visible window titled Verdalin"
}

# Prints "WIDTHxHEIGHT+X+Y" of the window.
geometry() {
  xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^ +Width:/ {w=$NF} /^ +Height:/ {h=$NF} END {print w "x" h "+" x "+" y}'
}

stop() {
  kill -TERM "$pid"
  wait "$pid"
  local code=$?
  [[ $code -eq 0 ]] || fail "exit status $code after SIGTERM"
}

start
[[ $(geometry) == 1440x900+* ]] || fail "first start: expected 1440x900, got $(geometry)"
xdotool windowsize "$window" 1200 800 windowmove "$window" 40 30
sleep 1
[[ $(geometry) == 1200x800+40+30 ]] || fail "the window did not take the new size and place: $(geometry)"
stop
[[ -n $(find "$XDG_DATA_HOME" -name .window-state.json) ]] || fail "no window state was written"

start
[[ $(geometry) == 1200x800+40+30 ]] || fail "second start: expected 1200x800+40+30, got $(geometry)"
stop
echo "window smoke test passed"
