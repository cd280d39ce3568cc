#!/usr/bin/env bash
# Two games on one data folder: each round starts two headless games at once
# on the same folder (and drawing cache), with analytics.jsonl filled to just
# under its 1 MB limit, so that their first lines move it aside; then two
# helper processes append 2,000 analytics lines each at the same instant to a
# file 100 KB short of it, so that the move falls amid the lines of both.
# Every earlier line and every line written must be found afterwards in
# analytics.jsonl or analytics.jsonl.1, and no game may say that its
# preferences or drawings could not be written.
#
#   scripts/shared_folder_test.sh [--rounds N] [--preset release|asan] [--frames N]
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=20
preset=release
frames=6000
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds="$2"; shift 2 ;;
    --preset) preset="$2"; shift 2 ;;
    --frames) frames="$2"; shift 2 ;;
    *) echo "usage: scripts/shared_folder_test.sh [--rounds N] [--preset release|asan] [--frames N]" >&2; exit 2 ;;
  esac
done

game="build/$preset/apps/portlumen/portlumen"
helper="build/$preset/tools/shared_folder/shared_folder"
for tool in "$game" "$helper"; do
  [ -x "$tool" ] || { echo "shared folder test: $tool is not built (cmake --build --preset $preset)" >&2; exit 2; }
done

work=$(mktemp -d /tmp/pl-shared.XXXXXX)
trap 'rm -rf "$work"' EXIT
data="$work/data"
limit=1048576

# Fills FILE with numbered earlier lines up to BYTES; prints their number.
prefill() {
  python3 - "$1" "$2" <<'EOF'
import sys
path, size = sys.argv[1], int(sys.argv[2])
n = 0
with open(path, "w") as f:
    written = 0
    while True:
        line = '{"earlier":%d,"pad":"%s"}\n' % (n, "x" * 60)
        if written + len(line) > size:
            break
        f.write(line)
        written += len(line)
        n += 1
print(n)
EOF
}

# Lines of both files matching a pattern, each counted once.
distinct() { { cat "$data/analytics.jsonl.1" "$data/analytics.jsonl" 2>/dev/null | grep -o "$1" || true; } | sort -u | wc -l; }
all() { { cat "$data/analytics.jsonl.1" "$data/analytics.jsonl" 2>/dev/null || true; } | grep -c "$1" || true; }

started=$(date +%s)
game_lines=0 game_lost=0 game_runs=0 prefs_errors=0 cache_errors=0 failed_runs=0
helper_lines=0 helper_lost=0 earlier_lines=0 earlier_lost=0 rotations=0
mkdir -p "$data"
for ((r = 1; r <= rounds; ++r)); do
  # Two games, their first lines moving the full file aside.
  rm -f "$data"/analytics.jsonl*
  earlier=$(prefill "$data/analytics.jsonl" $((limit - 200)))
  pids=()
  for g in 1 2; do
    "$game" --headless --autoplay --frames "$frames" --data "$data" --cache "$work/cache" \
      --trace "$work/trace.$g" >/dev/null 2>"$work/err.$g" &
    pids+=($!)
  done
  for g in 1 2; do
    if ! wait "${pids[$((g - 1))]}"; then failed_runs=$((failed_runs + 1)); cat "$work/err.$g" >&2; fi
    game_runs=$((game_runs + 1))
    prefs_errors=$((prefs_errors + $(grep -c "Preferences could not be written" "$work/err.$g" || true)))
    cache_errors=$((cache_errors + $(grep -c "Drawn sprites cannot be kept" "$work/err.$g" || true)))
  done
  [ -f "$data/analytics.jsonl.1" ] && rotations=$((rotations + 1))
  expected=$((2 + $(cat "$work/trace.1" "$work/trace.2" | grep -c '"event":"analytics"' || true)))
  found=$(all '"session":')
  game_lines=$((game_lines + expected))
  game_lost=$((game_lost + (expected > found ? expected - found : 0)))
  earlier_lines=$((earlier_lines + earlier))
  earlier_lost=$((earlier_lost + earlier - $(distinct '"earlier":[0-9]*')))

  # Two writers at the same instant, 2,000 lines each, the move amid them.
  rm -f "$data"/analytics.jsonl*
  earlier=$(prefill "$data/analytics.jsonl" $((limit - 100 * 1024)))
  start=$(($(date +%s%N) + 100000000))
  "$helper" analytics "$data/analytics.jsonl" a 2000 "$start" & a=$!
  "$helper" analytics "$data/analytics.jsonl" b 2000 "$start" & b=$!
  wait "$a" || failed_runs=$((failed_runs + 1))
  wait "$b" || failed_runs=$((failed_runs + 1))
  [ -f "$data/analytics.jsonl.1" ] && rotations=$((rotations + 1))
  helper_lines=$((helper_lines + 4000))
  helper_lost=$((helper_lost + 4000 - $(distinct '"id":"[ab]:[0-9]*"')))
  earlier_lines=$((earlier_lines + earlier))
  earlier_lost=$((earlier_lost + earlier - $(distinct '"earlier":[0-9]*')))
done

echo "shared folder: $rounds rounds, $rotations moves aside of a full analytics file;" \
  "two games: $game_runs runs, $failed_runs failed, false errors: $prefs_errors of preferences, $cache_errors of drawings," \
  "$game_lost of $game_lines lines lost; two writers: $helper_lost of $helper_lines lines lost;" \
  "$earlier_lost of $earlier_lines earlier lines lost; $(($(date +%s) - started)) s"
[ $((game_lost + helper_lost + earlier_lost + prefs_errors + cache_errors + failed_runs)) -eq 0 ]
