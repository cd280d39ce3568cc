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
# scene in place about 60 frames later; Level 1's opening cut-scene runs to
# its first choice (frame 1000), the built-in player picks about two seconds
# later, and Level 2 opens with Mira speaking (frame 1890).
"$game" --headless --autoplay --data "$data" --frames 2000 \
  --screenshot 50:docs/screenshots/boot.png \
  --screenshot 100:docs/screenshots/loading.png \
  --screenshot 1040:docs/screenshots/choice_point.png \
  --screenshot 1855:docs/screenshots/level_complete.png \
  --screenshot 1990:docs/screenshots/speech_bubble.png
# The settings: the gear at the top left, then the music switch.
rm -rf "$data"/*
"$game" --headless --data "$data" --frames 500 \
  --tap 400:82,82 --tap 440:820,890 \
  --screenshot 490:docs/screenshots/settings.png
"$build/tools/minigame_screenshots/minigame_screenshots" --out docs/screenshots
# One moment of each of Levels 4 to 6, the game started at that level (its
# index in a fresh data folder) with the built-in player choosing: the three
# lanterns at nightfall, the flour-covered baker, the surprise. The level
# starts after the boot and the loading screen, at frame 134.
level_shot() {  # level index, frame, file
  local d; d=$(mktemp -d)
  printf '{"format": "portlumen-preferences", "version": 1, "values": {"PlayerPrebs_currentLevel": {"int": %d}}}\n' "$1" >"$d/preferences.json"
  "$game" --headless --autoplay --seed 2 --data "$d" --frames "$2" --screenshot "$2:$3" >/dev/null
  rm -rf "$d"
}
level_shot 3 2922 docs/screenshots/level_4.png
level_shot 4 4492 docs/screenshots/level_5.png
level_shot 5 632 docs/screenshots/level_6.png
