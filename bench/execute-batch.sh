#!/usr/bin/env bash
# One execute_batch of 100,000 single-row INSERTs into a fresh tree, through serve
# mode as the page sends it; BATCH_FORM=compact sends them as one statement with
# 100,000 parameter rows. Prints "execute-batch[-compact]: N rows/s" and the back
# end's processor time for the batch. Needs build/verdalin.
set -euo pipefail
cd "$(dirname "$0")/.."
rows=100000
source bench/serve-session.sh
tree=$(fresh_tree)
form=${BATCH_FORM:-params}
batch_body "$tree" "$rows" "$home/batch.json" "$form"
cpu_start=$(serve_cpu_ms)
start=$(now_ns)
ipc execute_batch "$home/batch.json" >/dev/null
end=$(now_ns)
cpu_end=$(serve_cpu_ms)
label=execute-batch
[ "$form" = compact ] && label=execute-batch-compact
echo "$label: $(( rows * 1000000000 / (end - start) )) rows/s, back end $(( cpu_end - cpu_start )) ms processor time"
