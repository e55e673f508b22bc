#!/usr/bin/env bash
# gazetteer_lookup of 1,000 keys on the generated gazetteer (goal: under 50 ms), median of 21 runs.
# Prints "gazetteer-lookup-1000: N ms (M places)".
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target gazetteer_lookup_bench >/dev/null
build/backend/geocode/gazetteer_lookup_bench
