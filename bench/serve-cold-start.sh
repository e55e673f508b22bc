#!/usr/bin/env bash
# Cold start of serve mode until its first answered call, over several runs.
# Prints "serve-cold-start: N ms" (the median). Needs build/verdalin (make build-test).
set -euo pipefail
cd "$(dirname "$0")/.."
binary=${VERDALIN_BINARY:-build/verdalin}
runs=${RUNS:-15}
times=()
for _ in $(seq "$runs"); do
  home=$(mktemp -d)
  out=$(mktemp)
  start=$(date +%s%N)
  HOME=$home XDG_DATA_HOME=$home/data XDG_STATE_HOME=$home/state "$binary" --serve --port 0 >"$out" 2>/dev/null &
  pid=$!
  until url=$(grep -m1 -o 'http://[^ ]*' "$out" 2>/dev/null); do sleep 0.001; done
  token=${url##*token=}
  base=${url%%/?token=*}
  curl -sf -o /dev/null -X POST -H "Authorization: Bearer $token" -d '{"lines":1}' "$base/ipc/recent_log"
  end=$(date +%s%N)
  times+=($(( (end - start) / 1000000 )))
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  rm -rf "$home" "$out"
done
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
echo "serve-cold-start: $median ms"
