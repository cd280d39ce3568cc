#!/usr/bin/env bash
# Renders the game's screenshots headless into docs/screenshots/: one moment
# of each of the six levels (level_N.png), a speech bubble, a choice point,
# the level-complete panel, and each of the five mini-games in play.
# Usage: tools/screenshots.sh [build dir, default build/release]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
game="$build/apps/portlumen/portlumen"
[ -x "$game" ] || { echo "build the game first: cmake --build --preset release" >&2; exit 2; }
out=docs/screenshots

# shots LEVEL SEED FRAME:FILE...: plays from the start of that level (1 to 6)
# in a fresh data folder, the built-in player on that seed making the choices
# and playing the mini-games, and saves the screen after each FRAME as FILE.
shots() {
  local level=$1 seed=$2 data last=0 args=()
  shift 2
  data=$(mktemp -d)
  printf '{"format": "portlumen-preferences", "values": {"PlayerPrebs_currentLevel": {"int": %d}}, "version": 1}\n' \
    $((level - 1)) > "$data/preferences.json"
  for s in "$@"; do
    args+=(--screenshot "${s%%:*}:$out/${s#*:}")
    [ "${s%%:*}" -gt "$last" ] && last=${s%%:*}
  done
  "$game" --headless --autoplay --seed "$seed" --data "$data" --frames "$last" "${args[@]}" > /dev/null
  rm -rf "$data"
}

# Mira's first choice, the level-complete panel, the locked garden, the
# hauling in the storm; the three lanterns at nightfall, the flour-covered
# baker, the surprise.
shots 1 24301 930:level_1.png 930:choice_point.png 1880:level_complete.png
shots 2 24301 500:level_2.png 500:speech_bubble.png
shots 3 1 1420:level_3.png
shots 4 2 2790:level_4.png
shots 5 2 4360:level_5.png
shots 6 2 500:level_6.png
"$build/tools/minigame_screenshots/minigame_screenshots" --out "$out"
