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
