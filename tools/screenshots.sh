#!/usr/bin/env bash
# Renders the game's screenshots headless into docs/screenshots/: the boot
# screen, the loading screen, a speech bubble, a choice point with three
# options, the level-complete panel, the settings panel open with the music
# switched off, and each of the five mini-games in play.
# Usage: tools/screenshots.sh [build dir, default build/release]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
game="$build/apps/portlumen/portlumen"
[ -x "$game" ] || { echo "build the game first: cmake --build --preset release" >&2; exit 2; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# A fresh data folder, so the run starts at the first level. The boot scene
# loads the loading scene after about 70 frames, which has the gameplay
# scene in place about 45 frames later; the built-in player picks an option
# 1.2 s after the choice appears.
"$game" --headless --autoplay --data "$data" --frames 600 \
  --screenshot 50:docs/screenshots/boot.png \
  --screenshot 96:docs/screenshots/loading.png \
  --screenshot 316:docs/screenshots/speech_bubble.png \
  --screenshot 456:docs/screenshots/choice_point.png \
  --screenshot 586:docs/screenshots/level_complete.png
# The settings: the gear at the top left, then the music switch.
rm -rf "$data"/*
"$game" --headless --data "$data" --frames 300 \
  --tap 200:82,82 --tap 240:820,890 \
  --screenshot 290:docs/screenshots/settings.png
"$build/tools/minigame_screenshots/minigame_screenshots" --out docs/screenshots
# One moment of each of Levels 4 to 6, the game started at that level (its
# index in a fresh data folder) with the built-in player choosing: the three
# lanterns at nightfall, the flour-covered baker, the surprise.
level_shot() {  # level index, frame, file
  local d; d=$(mktemp -d)
  printf '{"format": "portlumen-preferences", "version": 1, "values": {"PlayerPrebs_currentLevel": {"int": %d}}}\n' "$1" >"$d/preferences.json"
  "$game" --headless --autoplay --seed 2 --data "$d" --frames "$2" --screenshot "$2:$3" >/dev/null
  rm -rf "$d"
}
level_shot 3 2790 docs/screenshots/level_4.png
level_shot 4 4360 docs/screenshots/level_5.png
level_shot 5 500 docs/screenshots/level_6.png
