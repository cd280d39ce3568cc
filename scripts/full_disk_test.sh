#!/usr/bin/env bash
# A trace, a recording and the stats of a 6,000-frame headless run written
# to a full disk: a small tmpfs (mounted here, so this needs root) filled but
# for 4 KB (the recording, which is smaller, with nothing left). Each run
# must say which file could not be written and exit non-zero; the script
# prints what each run kept and said. Exits 77 where it cannot mount one.
#
#   scripts/full_disk_test.sh [--preset release|asan] [--frames N]
set -euo pipefail
cd "$(dirname "$0")/.."

preset=release
frames=6000
while [ $# -gt 0 ]; do
  case "$1" in
    --preset) preset="$2"; shift 2 ;;
    --frames) frames="$2"; shift 2 ;;
    *) echo "usage: scripts/full_disk_test.sh [--preset release|asan] [--frames N]" >&2; exit 2 ;;
  esac
done

game="build/$preset/apps/portlumen/portlumen"
[ -x "$game" ] || { echo "full disk test: $game is not built (cmake --build --preset $preset)" >&2; exit 2; }

work=$(mktemp -d /tmp/pl-full.XXXXXX)
disk="$work/disk"
mkdir -p "$disk"
# Exit 77: skipped, this machine does not let us mount one.
if ! mount -t tmpfs -o size=64k,mode=0755 pl-full-disk "$disk" 2>/dev/null; then
  rm -rf "$work"
  echo "full disk test: skipped (mounting a small tmpfs needs root and a machine that allows it)"
  exit 77
fi
trap 'umount "$disk" 2>/dev/null || true; rm -rf "$work"' EXIT

# A first run fills the drawing cache, so that the runs below play as far
# as a player's would; the second one's files say how large each would be.
"$game" --headless --autoplay --frames "$frames" --data "$work/data" --cache "$work/cache" >/dev/null
"$game" --headless --autoplay --reset --frames "$frames" --data "$work/data" --cache "$work/cache" \
  --trace "$work/trace.jsonl" --record "$work/input.jsonl" --stats "$work/stats.txt" >/dev/null

failed=0
for option in --trace --record --stats; do
  case "$option" in
    --trace) name=trace.jsonl free=4096 ;;
    --record) name=input.jsonl free=0 ;;
    --stats) name=stats.txt free=4096 ;;
  esac
  rm -f "$disk"/*
  head -c $((64 * 1024 - free)) /dev/zero >"$disk/filler"
  set +e
  "$game" --headless --autoplay --reset --frames "$frames" --data "$work/data" --cache "$work/cache" \
    "$option" "$disk/$name" >/dev/null 2>"$work/err"
  code=$?
  set -e
  said=$(grep -e "$option" "$work/err" | head -n 1)
  echo "$option on a full disk: exit $code, $(stat -c %s "$disk/$name") of $(stat -c %s "$work/$name") bytes kept;" \
    "said: ${said:-nothing}"
  if [ "$code" -eq 0 ] || [ -z "$said" ]; then failed=1; fi
done
exit "$failed"
