#!/usr/bin/env bash
# One query answering 100,000 rows of four columns, through serve mode as the page
# asks it. Prints "query: N rows/s". Needs build/verdalin.
set -euo pipefail
cd "$(dirname "$0")/.."
rows=100000
source bench/serve-session.sh
tree=$(fresh_tree)
batch_body "$tree" "$rows" "$home/batch.json"
ipc execute_batch "$home/batch.json" >/dev/null
printf '{"tree":"%s","sql":"SELECT id, given, surname, born FROM person","params":[]}' "$tree" >"$home/query.json"
start=$(now_ns)
ipc query "$home/query.json" >"$home/rows.json"
end=$(now_ns)
echo "query: $(( rows * 1000000000 / (end - start) )) rows/s"
