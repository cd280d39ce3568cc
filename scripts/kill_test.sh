#!/usr/bin/env bash
# The kill test: a program saves the preference store again and again and is
# killed with SIGKILL at a random moment; after each kill the store must read
# back whole, as the last save that returned or the one after it, and nothing
# may have been set aside. Half the kills hit a normal store, half a 1 MB one;
# each store is kept from kill to kill, so most saves replace an older file.
#
#   scripts/kill_test.sh [--kills N] [--preset release|asan] [--seed S]
set -euo pipefail
cd "$(dirname "$0")/.."

kills=1000
preset=release
seed=1
while [ $# -gt 0 ]; do
  case "$1" in
    --kills) kills="$2"; shift 2 ;;
    --preset) preset="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    *) echo "usage: scripts/kill_test.sh [--kills N] [--preset release|asan] [--seed S]" >&2; exit 2 ;;
  esac
done

tool="build/$preset/tools/prefs_kill/prefs_kill"
[ -x "$tool" ] || { echo "kill test: $tool is not built (cmake --build --preset $preset)" >&2; exit 2; }

work=$(mktemp -d /tmp/pl-kill.XXXXXX)
trap 'rm -rf "$work"' EXIT
RANDOM=$seed
started=$(date +%s)
declare -A found=([normal]=0 [big]=0)
for ((k = 1; k <= kills; ++k)); do
  if (( k % 2 )); then bytes=64; store=normal; else bytes=1048576; store=big; fi
  file="$work/$store/preferences.json"
  mkdir -p "$work/$store"
  "$tool" write "$file" "$bytes" >"$work/out" 2>"$work/err" &
  pid=$!
  # 0 to 40 ms: from before the first save to many saves in.
  sleep "0.0$(printf '%02d' $((RANDOM % 40)))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ -s "$work/err" ]; then
    cat "$work/err" >&2
    echo "kill test: the writer failed on kill $k" >&2
    exit 1
  fi
  # The writer goes on from the round the store holds: with no save printed,
  # the old value is what the check found last time.
  last=$(tail -n 1 "$work/out" 2>/dev/null || true)
  [[ "$last" =~ ^[0-9]+$ ]] || last=${found[$store]}
  if ! round=$("$tool" check "$file" "$last"); then
    echo "kill test: kill $k of $kills ($store store) left a bad store" >&2
    exit 1
  fi
  found[$store]=$round
done
echo "kill test: $kills kills ($((kills / 2)) of a 1 MB store), $((found[normal] + found[big])) saves in all," \
  "0 bad stores, $(($(date +%s) - started)) s"
