#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test: the release build, the
# address+undefined sanitizer build, and the web build played in Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs=$(nproc)
for preset in release asan; do
  echo "== $preset =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
echo "== web =="
./scripts/web_test.sh
