#!/usr/bin/env bash
# Taking in a write_file call of a 52 MB file (a JSON body of about 70 MB): reading the body
# and decoding its Base64, median of five runs, in a release build.
# Prints "write-file-args: read N ms, decode N ms, total N ms".
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DVERDALIN_TEST_BUILD=OFF >/dev/null
cmake --build build-release --target write_file_args_bench >/dev/null
build-release/backend/files/write_file_args_bench
