#!/usr/bin/env bash
# Sets up the machine, builds the game and plays it: in a window where a display
# exists, headless otherwise. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset release >/dev/null
# The content checker too: the README tells authors to run it.
cmake --build --preset release -j "$(nproc)" --target portlumen content_check
args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # No display: the game plays itself on a fixed clock, every level once, and
  # tells the story on the terminal.
  args=(--headless --autoplay "${args[@]}")
fi
exec ./build/release/apps/portlumen/portlumen "${args[@]}"
