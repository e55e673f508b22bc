#!/usr/bin/env bash
# What the gazetteer adds to a build: making it from nothing (cold), and the run of a build
# whose inputs did not change (cached: the digest of the inputs is compared, nothing made).
# Prints "gazetteer-build-cold: N ms" and "gazetteer-build-cached: N ms".
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
ms() { local start end; start=$(date +%s%N); "$@" >/dev/null; end=$(date +%s%N); echo $(((end - start) / 1000000)); }
echo "gazetteer-build-cold: $(ms node scripts/gazetteer/make-gazetteer.mjs "$folder/resources/gazetteer.sqlite") ms"
echo "gazetteer-build-cached: $(ms node scripts/gazetteer/make-gazetteer.mjs "$folder/resources/gazetteer.sqlite") ms"
