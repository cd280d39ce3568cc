#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer, the fuzz preset) and runs each
# for a while on its corpus in fuzz/corpus/<target>. Without clang it says so
# and does nothing. A crash stops the run and leaves the input that caused it
# in build/fuzz/crashes/; add that file to fuzz/corpus/<target> once mended,
# so that it stays found.
#
#   scripts/fuzz.sh [--seconds N] [target...]   targets: template timeline drawing preferences toolkit_text font recording
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    -*) echo "usage: scripts/fuzz.sh [--seconds N] [target...]" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(template timeline drawing preferences toolkit_text font recording)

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
  # New finds go to a scratch folder: the corpus in the repository changes
  # only by hand.
  work="build/fuzz/work/$t"
  mkdir -p "$work"
  log="build/fuzz/$t.log"
  if ! "$program" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
      -artifact_prefix="build/fuzz/crashes/$t-" "$work" "fuzz/corpus/$t" >"$log" 2>&1; then
    tail -40 "$log"
    echo "fuzz: $t failed; the input is in build/fuzz/crashes/" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  cover=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
  echo "fuzz: $t: $runs runs in $seconds s, $cover, no crash"
done
