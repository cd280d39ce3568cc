#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test: the release build, the
# address+undefined sanitizer build and the thread-sanitizer build of the code
# that hands work between threads; the web build played in Chromium; then
# each fuzz target over its corpus and a fixed number of runs from a fixed
# seed, short runs of the kill test, the shared-folder test and the soak, and
# the full-disk test where a tmpfs can be mounted (their long runs: see
# README.md). Nothing in it depends on chance or on the machine's home folder.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
echo "== format =="
./scripts/check_format.sh
jobs=$(nproc)
for preset in release asan tsan; do
  echo "== $preset =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
echo "== every level in Spanish and in the pseudo-language (50 walks each) =="
for lang in es pseudo; do
  ./build/release/apps/portlumen/portlumen --explore 50 --lang "$lang" | tail -n 1
done
echo "== web =="
./scripts/web_test.sh
echo "== fuzz (the corpus and 10,000 runs from a fixed seed), kill, shared folder, full disk, soak (short runs) =="
./scripts/fuzz.sh --runs 10000
./scripts/kill_test.sh --kills 100
./scripts/shared_folder_test.sh --rounds 3
./scripts/full_disk_test.sh || [ $? -eq 77 ]
./scripts/soak.sh --levels 100
./scripts/soak.sh --preset asan --levels 6
