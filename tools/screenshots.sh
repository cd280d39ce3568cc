#!/usr/bin/env bash
# Renders the game's screenshots headless into docs/screenshots/: one moment
# of each of the six levels, a speech bubble, a choice point, the
# level-complete panel, and each of the five mini-games in play.
# Usage: tools/screenshots.sh [build dir, default build/release]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
game="$build/apps/portlumen/portlumen"
[ -x "$game" ] || { echo "build the game first: cmake --build --preset release" >&2; exit 2; }
out=docs/screenshots

# shots LEVEL FRAME:FILE...: plays from the start of that level (1 to 6) in a
# fresh data folder, the built-in player making the choices and playing the
# mini-games, and saves the screen after each FRAME as FILE.
shots() {
  local level=$1 data last=0 args=()
  shift
  data=$(mktemp -d)
  printf '{"format": "portlumen-preferences", "values": {"PlayerPrebs_currentLevel": {"int": %d}}, "version": 1}\n' \
    $((level - 1)) > "$data/preferences.json"
  for s in "$@"; do
    args+=(--screenshot "${s%%:*}:$out/${s#*:}")
    [ "${s%%:*}" -gt "$last" ] && last=${s%%:*}
  done
  "$game" --headless --autoplay --data "$data" --frames "$last" "${args[@]}" > /dev/null
  rm -rf "$data"
}

shots 1 930:level_1_the_stray.png 930:choice_point.png 1760:level_complete.png
shots 2 500:level_2_the_locked_garden.png 500:speech_bubble.png
shots 3 1700:level_3_the_storm.png
shots 4 2790:level_4_the_lantern_festival.png
shots 5 4360:level_5_the_heavy_sack.png
shots 6 500:level_6_the_surprise.png
"$build/tools/minigame_screenshots/minigame_screenshots" --out "$out"
