#!/usr/bin/env bash
# Renders the game's screenshots headless into docs/screenshots/: a speech
# bubble, a choice point with three options, the level-complete panel, and
# each of the five mini-games in play.
# Usage: tools/screenshots.sh [build dir, default build/release]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
game="$build/apps/portlumen/portlumen"
[ -x "$game" ] || { echo "build the game first: cmake --build --preset release" >&2; exit 2; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# A fresh data folder, so the run starts at the first level; the built-in
# player picks an option 1.2 s after the choice appears.
"$game" --headless --autoplay --data "$data" --frames 480 \
  --screenshot 200:docs/screenshots/speech_bubble.png \
  --screenshot 340:docs/screenshots/choice_point.png \
  --screenshot 470:docs/screenshots/level_complete.png
"$build/tools/minigame_screenshots/minigame_screenshots" --out docs/screenshots
