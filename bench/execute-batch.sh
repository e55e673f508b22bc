#!/usr/bin/env bash
# One execute_batch of 100,000 single-row INSERTs into a fresh tree, through serve
# mode as the page sends it. Prints "execute-batch: N rows/s". Needs build/verdalin.
set -euo pipefail
cd "$(dirname "$0")/.."
rows=100000
source bench/serve-session.sh
tree=$(fresh_tree)
batch_body "$tree" "$rows" "$home/batch.json"
start=$(now_ns)
ipc execute_batch "$home/batch.json" >/dev/null
end=$(now_ns)
echo "execute-batch: $(( rows * 1000000000 / (end - start) )) rows/s"
