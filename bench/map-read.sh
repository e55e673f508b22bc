#!/usr/bin/env bash
# map_read of a 1 MiB range of a map pack, in a release build (goal: under 5 ms).
# Prints "map-read-1mib: N ms".
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DVERDALIN_TEST_BUILD=OFF >/dev/null
cmake --build build-release --target map_read_bench >/dev/null
build-release/backend/maps/map_read_bench
