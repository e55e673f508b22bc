#!/bin/bash
# Serve mode without a display: asset addresses serve a tree's media and refuse keys and
# system files; dialog calls answer from the queue tests fill with --test-hooks, and
# with a clear error without it. Needs curl.
set -u

binary=${1:?usage: serve_asset_dialogs.sh path/to/verdalin}
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_STATE_HOME=$work/state XDG_CONFIG_HOME=$work/config \
  XDG_CACHE_HOME=$work/cache
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME/.ssh" "$HOME/Stambomen/Jansen/media"
echo "not a key" >"$HOME/.ssh/id_rsa"
printf '\x89PNG\r\n\x1a\n' >"$HOME/Stambomen/Jansen/media/portret.png"

failures=0
expect() {
  if [[ $2 == "$3" ]]; then echo "ok: $1"; else echo "FAIL: $1: expected [$3], got [$2]"; failures=$((failures + 1)); fi
}

# Starts serve mode with the given flags; sets $base and $token.
serve() {
  "$binary" --serve "$@" >"$work/serve.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    grep -q '^serving ' "$work/serve.log" && break
    sleep 0.1
  done
  local address
  address=$(grep -o 'http://[^ ]*' "$work/serve.log" | head -1)
  [[ -n $address ]] || { echo "FAIL: serve mode did not start"; cat "$work/serve.log"; exit 1; }
  base=${address%%/?token=*}
  token=${address##*token=}
}

status() { curl -s -o /dev/null -w '%{http_code}' "$@"; }
call() { curl -s -X POST -H "Authorization: Bearer $token" -H 'Content-Type: application/json' -d "$2" "$base/ipc/$1"; }
asset() { status -G --data-urlencode "path=$1" --data-urlencode "token=${2:-$token}" "$base/asset"; }

serve --test-hooks
expect "a tree's media file" "$(asset "$HOME/Stambomen/Jansen/media/portret.png")" 200
expect "the media file's type" "$(curl -s -o /dev/null -w '%{content_type}' -G \
  --data-urlencode "path=$HOME/Stambomen/Jansen/media/portret.png" --data-urlencode "token=$token" "$base/asset")" image/png
expect "a key in the home folder" "$(asset "$HOME/.ssh/id_rsa")" 403
expect "a way round to the key" "$(asset "$HOME/Stambomen/Jansen/media/../../../.ssh/id_rsa")" 403
expect "/etc/shadow" "$(asset /etc/shadow)" 403
expect "a folder" "$(asset "$HOME/Stambomen/Jansen/media")" 403
expect "a wrong token" "$(asset "$HOME/Stambomen/Jansen/media/portret.png" wrong)" 403

expect "a picker with nothing queued" "$(call 'plugin%3Adialog%7Copen' '{"options":{}}')" '"dialog: no test answer queued"'
expect "queueing without the token" "$(status -X POST -d '[null]' "$base/test/dialog-answers")" 403
expect "queueing answers" "$(status -X POST -H "Authorization: Bearer $token" \
  -d '["/tmp/Jansen.ged", null, ["/tmp/a.jpg", "/tmp/b.jpg"], true, false]' "$base/test/dialog-answers")" 204
expect "open takes a path" "$(call 'plugin%3Adialog%7Copen' '{"options":{}}')" '"/tmp/Jansen.ged"'
expect "save cancelled" "$(call 'plugin%3Adialog%7Csave' '{"options":{}}')" null
expect "open several" "$(call 'plugin%3Adialog%7Copen' '{"options":{"multiple":true}}')" '["/tmp/a.jpg","/tmp/b.jpg"]'
expect "a message box: OK" "$(call 'plugin%3Adialog%7Cmessage' '{"message":"Zeker?","buttons":"OkCancel"}')" true
expect "a message box: Cancel" "$(call 'plugin%3Adialog%7Cmessage' '{"message":"Zeker?","buttons":"OkCancel"}')" false
# Answers nested 130,000 levels deep (~260 KB) once brought the process down.
python3 -c "print('[' * 130000 + ']' * 130000)" >"$work/deep.json"
expect "answers nested too deep" "$(status -X POST -H "Authorization: Bearer $token" -H 'Content-Type: application/json' \
  --data-binary @"$work/deep.json" "$base/test/dialog-answers")" 400
expect "still serving after them" "$(call 'plugin%3Adialog%7Cmessage' '{"message":"Zeker?"}')" '"dialog: no test answer queued"'
call 'plugin%3Aprocess%7Cexit' '{"code":0}' >/dev/null

serve
expect "a picker without test hooks" "$(call 'plugin%3Adialog%7Copen' '{"options":{}}')" '"dialog: no display in serve mode"'
expect "no queue without test hooks" "$(status -X POST -H "Authorization: Bearer $token" -d '[]' "$base/test/dialog-answers")" 404
call 'plugin%3Aprocess%7Cexit' '{"code":0}' >/dev/null

exit $((failures > 0))
