#!/usr/bin/env bash
# The execute-batch command body alone on 100,000 rows (no transport JSON). Prints "execute-batch-body: N rows/s".
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target tree_db_bench >/dev/null
build/backend/db/tree_db_bench execute-batch
