#!/bin/bash
# Runs a test program on a private session bus with its own unlocked GNOME Keyring, in a
# throwaway home, so tests of the real credential store never touch the user's keyring.
# Without dbus-run-session or gnome-keyring-daemon the program runs as it is and its
# tests of the store skip.
set -u

program=${1:?usage: secret_service_session.sh test-program [arguments]}
shift

if [[ ${SECRET_SESSION_INNER:-} == 1 ]]; then
  # The password creates and unlocks the login collection, which becomes the default.
  echo -n verdalin-test | gnome-keyring-daemon --unlock --components=secrets >"$HOME/keyring.out" 2>&1
  export VERDALIN_SECRET_SERVICE=required
  exec "$program" "$@"
fi

if ! command -v dbus-run-session >/dev/null || ! command -v gnome-keyring-daemon >/dev/null; then
  echo "no dbus-run-session or gnome-keyring-daemon: the real credential store is not tested"
  exec "$program" "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
# The keyring daemon outlives the bus by a moment; its output must not hold the caller's pipes.
HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_CONFIG_HOME=$work/home/config XDG_CACHE_HOME=$work/home/cache \
  XDG_RUNTIME_DIR=$work/run SECRET_SESSION_INNER=1 \
  dbus-run-session -- "$0" "$program" "$@" </dev/null
