#!/usr/bin/env bash
# The soak: headless autoplay through many level completions in one run,
# checking that the game keeps completing levels and that what the engine
# holds at each level start (objects, tweens, routines, sounds) stays flat.
# Under the asan build the run must also end without a leak report.
#
#   scripts/soak.sh [--levels N] [--preset release|asan]
#
# It knows nothing of which levels exist: it reads the program's own lines,
# "level start K: NAME objects=.. tweens=.. routines=.. sounds=.." and
# "level complete K", and compares each level's counts with that same level's
# counts early in the run. The frame budget comes from a short first run.
set -euo pipefail
cd "$(dirname "$0")/.."

levels=3000
preset=release
while [ $# -gt 0 ]; do
  case "$1" in
    --levels) levels="$2"; shift 2 ;;
    --preset) preset="$2"; shift 2 ;;
    *) echo "usage: scripts/soak.sh [--levels N] [--preset release|asan]" >&2; exit 2 ;;
  esac
done

program="build/$preset/apps/portlumen/portlumen"
[ -x "$program" ] || { echo "soak: $program is not built (cmake --build --preset $preset)" >&2; exit 2; }

work=$(mktemp -d /tmp/pl-soak.XXXXXX)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"

run() {  # run FRAMES LOG
  local status=0
  "$program" --headless --autoplay --verbose --seed 7 --frames "$1" --data "$work/data-$1" --cache "$work/cache" >"$2" 2>&1 || status=$?
  return $status
}

# How many frames a level takes here, from the first few (boot and loading
# scenes included; 20000 frames are 333 s of game time).
calibration=20000
started=$(date +%s)
status=0
run "$calibration" "$work/calibrate.log" || status=$?
early=$(grep -c '^level complete' "$work/calibrate.log" || true)
if [ "$status" -eq 0 ] && [ "$early" -ge "$levels" ]; then
  # A short soak: the first run was it.
  frames=$calibration
  mv "$work/calibrate.log" "$work/soak.log"
else
  if [ "$status" -ne 0 ] || [ "$early" -lt 1 ]; then
    tail -20 "$work/calibrate.log"
    echo "soak: no level was completed in $calibration frames (exit $status)" >&2
    exit 1
  fi
  frames=$(( (calibration / early + 1) * levels * 5 / 4 + calibration ))
  started=$(date +%s)
  run "$frames" "$work/soak.log" || status=$?
fi
seconds=$(( $(date +%s) - started ))

if grep -q -E 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/soak.log"; then
  grep -E -A30 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/soak.log" | head -60
  echo "soak: the sanitizers reported a fault" >&2
  exit 1
fi
if [ "$status" -ne 0 ]; then
  tail -20 "$work/soak.log"
  echo "soak: the program exited with $status" >&2
  exit 1
fi

# Counts per level name: the most seen early in the run against the most seen
# after it. A leak grows; a level's ordinary variation does not. Each level's
# first start is left out: the first pass through the game starts the music
# and the effect loops once, after which their sources stay.
awk -v want="$levels" -v frames="$frames" -v seconds="$seconds" '
  /^level complete / { done = $3 + 0 }
  /^level start / {
    name = $4
    starts[++count] = name
    nth[count] = ++times[name]
    for (i = 5; i <= NF; ++i) { split($i, kv, "="); value[count, kv[1]] = kv[2] + 0; keys[kv[1]] = 1 }
    if (!(name in first)) first[name] = $0
    last[name] = $0
  }
  END {
    if (count == 0) { print "soak: no level start was printed"; exit 1 }
    bad = 0
    for (k in keys) for (i = 1; i <= count; ++i) {
      name = starts[i]
      cut = int(times[name] / 10); if (cut < 1) cut = 1
      if (nth[i] == 1) continue
      if (nth[i] <= 1 + cut) { if (value[i, k] > early[name, k]) early[name, k] = value[i, k]; seen[name] = 1 }
      else if (seen[name] && value[i, k] > late[name, k]) late[name, k] = value[i, k]
    }
    for (k in keys) for (name in seen) if (late[name, k] > early[name, k]) {
      printf "soak: %s at the start of %s grew from at most %d to %d\n", k, name, early[name, k], late[name, k]
      bad = 1
    }
    printf "soak: %d level completions, %d level starts in %d frames, %d s\n", done, count, frames, seconds
    for (name in first) { printf "  first: %s\n  last:  %s\n", first[name], last[name] }
    if (done < want) { printf "soak: only %d of %d levels were completed\n", done, want; bad = 1 }
    exit bad
  }' "$work/soak.log"
