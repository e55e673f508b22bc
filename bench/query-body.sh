#!/usr/bin/env bash
# The query command body alone on 100,000 rows (no transport JSON), median of five runs. Prints "query-body: N rows/s".
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target tree_db_bench >/dev/null
build/backend/db/tree_db_bench query
