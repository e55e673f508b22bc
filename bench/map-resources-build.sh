#!/usr/bin/env bash
# What the map resources add to a build: making them in an empty build folder (cold),
# then again with nothing changed (cached). Prints "map-resources: cold N ms, cached N ms".
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DVERDALIN_TEST_BUILD=OFF >/dev/null
cmake --build build-release --target ppm_to_jpeg >/dev/null
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
milliseconds() {
  local start end
  start=$(date +%s%N)
  node scripts/map-resources/build.mjs "$folder" build-release/tools/ppm_to_jpeg >/dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
cold=$(milliseconds)
cached=$(milliseconds)
echo "map-resources: cold $cold ms, cached $cached ms"
