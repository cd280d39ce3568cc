#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer, the fuzz preset) and runs each
# on its corpus in fuzz/corpus/<target>. Without clang it says so and does
# nothing. A crash stops the run and leaves the input that caused it in
# build/fuzz/crashes/; add that file to fuzz/corpus/<target> once mended, so
# that it stays found.
#
#   scripts/fuzz.sh [--seconds N] [target...]   a long search by hand: N seconds a target
#                                               (default 60), new finds kept in build/fuzz/work/
#   scripts/fuzz.sh --runs N [target...]        what the test command runs: every input of the
#                                               corpus, then mutations from a fixed seed up to N runs, in a
#                                               fresh folder; the same runs on every machine
#
# targets: template timeline drawing preferences languages toolkit_text font recording
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
runs=""
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    -*) echo "usage: scripts/fuzz.sh [--seconds N | --runs N] [target...]" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(template timeline drawing preferences languages toolkit_text font recording)

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed (apt-get install clang); the fuzz targets are skipped"
  exit 0
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" >/dev/null
mkdir -p build/fuzz/crashes
for t in "${targets[@]}"; do
  program="build/fuzz/fuzz/fuzz_$t"
  [ -x "$program" ] || { echo "fuzz: no target '$t'" >&2; exit 2; }
  corpus="fuzz/corpus/$t"
  log="build/fuzz/$t.log"
  common=(-timeout=60 -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="build/fuzz/crashes/$t-")
  if [ -n "$runs" ]; then
    # New finds go to a folder made afresh, so that each run starts from
    # the corpus alone and mutates the same way.
    work=$(mktemp -d)
    status=0
    "$program" "${common[@]}" -seed=1 -runs="$runs" "$work" "$corpus" >"$log" 2>&1 || status=$?
    rm -rf "$work"
    what="from seed 1, every input of $corpus first"
  else
    # New finds go to a scratch folder: the corpus in the repository changes
    # only by hand.
    work="build/fuzz/work/$t"
    mkdir -p "$work"
    status=0
    "$program" "${common[@]}" -max_total_time="$seconds" "$work" "$corpus" >"$log" 2>&1 || status=$?
    what="$seconds s"
  fi
  if [ "$status" -ne 0 ]; then
    tail -40 "$log"
    echo "fuzz: $t failed; the input is in build/fuzz/crashes/" >&2
    exit 1
  fi
  executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  cover=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
  echo "fuzz: $t: $executed runs ($what), $cover, no crash"
done
