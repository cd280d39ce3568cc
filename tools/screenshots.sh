#!/usr/bin/env bash
# Renders the game's screenshots headless into docs/screenshots/: the boot and
# loading screens, the settings panel open, one moment of each of the six
# levels (level_N.png), a speech bubble (also at the largest text size), a
# choice point, the level-complete panel, and each of the five mini-games in
# play; the same bubble and the same choice in Spanish and in the
# pseudo-language (*_es.png, *_pseudo.png).
# Usage: tools/screenshots.sh [build dir, default build/release]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
game="$build/apps/portlumen/portlumen"
[ -x "$game" ] || { echo "build the game first: cmake --build --preset release" >&2; exit 2; }
out=docs/screenshots

# shots LEVEL SEED FRAME:FILE...: plays from the start of that level (1 to 6)
# in a fresh data folder, the built-in player on that seed making the choices
# and playing the mini-games, and saves the screen after each FRAME as FILE,
# in English or in the language named by $lang.
# PREFS adds stored preferences: PREFS='"TextSize": {"int": 2}' shots ...
lang=en
shots() {
  local level=$1 seed=$2 data last=0 args=()
  shift 2
  data=$(mktemp -d)
  printf '{"format": "portlumen-preferences", "values": {"PlayerPrebs_currentLevel": {"int": %d}%s}, "version": 1}\n' \
    $((level - 1)) "${PREFS:+, $PREFS}" > "$data/preferences.json"
  for s in "$@"; do
    args+=(--screenshot "${s%%:*}:$out/${s#*:}")
    [ "${s%%:*}" -gt "$last" ] && last=${s%%:*}
  done
  "$game" --headless --autoplay --lang "$lang" --seed "$seed" --data "$data" --frames "$last" "${args[@]}" > /dev/null
  rm -rf "$data"
}

# Mira's first choice, the level-complete panel, the locked garden, the
# hauling in the storm; the three lanterns at nightfall, the flour-covered
# baker, the surprise.
shots 1 24301 1062:level_1.png 1062:choice_point.png 2012:level_complete.png
shots 2 24301 632:level_2.png 632:speech_bubble.png
PREFS='"TextSize": {"int": 2}' shots 2 24301 632:speech_bubble_largest_text.png
shots 3 1 1552:level_3.png
shots 4 2 2922:level_4.png
shots 5 2 4492:level_5.png
shots 6 2 632:level_6.png
for lang in es pseudo; do
  shots 1 24301 1062:choice_point_$lang.png
  shots 2 24301 632:speech_bubble_$lang.png
done
lang=en
# The boot screen and the loading screen on the way in; then the settings:
# the gear at the top left, then the music switch (the second row).
data=$(mktemp -d)
"$game" --headless --data "$data" --frames 500 \
  --screenshot 50:"$out"/boot.png --screenshot 100:"$out"/loading.png \
  --tap 400:82,82 --tap 440:820,690 --screenshot 490:"$out"/settings.png > /dev/null
rm -rf "$data"
"$build/tools/minigame_screenshots/minigame_screenshots" --out "$out"
