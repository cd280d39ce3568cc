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
