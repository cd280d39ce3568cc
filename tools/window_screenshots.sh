#!/usr/bin/env bash
# Takes the README's window screenshots into docs/screenshots/: the game's own
# window under Xvfb, played by the built-in player: a bubble, a choice, each
# mini-game and the level-complete panel.
#
# A headless run with the same seed first finds in its trace the frames of
# those moments; a window taking screenshots runs on the same fixed clock, so
# it shows the same frames.
# Usage: tools/window_screenshots.sh [build dir, default build/release]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
game="$build/apps/portlumen/portlumen"
[ -x "$game" ] || { echo "build the game first: cmake --build --preset release" >&2; exit 2; }
if ! command -v xvfb-run >/dev/null; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq xvfb xauth
fi
out=docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seed=7

"$game" --headless --autoplay --seed "$seed" --data "$work/headless" --size 450x800 \
  --trace "$work/trace.jsonl" >/dev/null

# The frame of the first event matching a pattern, plus a moment to settle.
frame_of() {  # PATTERN EXTRA_FRAMES
  local f
  f=$(grep -m1 -- "$1" "$work/trace.jsonl" | sed -E 's/^\{"frame":([0-9]+).*/\1/')
  [ -n "$f" ] && echo $((f + $2))
}
shots=()
last=0
add() {  # FRAME FILE
  [ -n "$1" ] || return 0
  shots+=(--screenshot "$1:$out/$2")
  [ "$1" -gt "$last" ] && last=$1
  return 0
}
add "$(frame_of '"event":"bubble"' 45)" window_bubble.png
add "$(frame_of '"event":"choice_shown"' 30)" window_choice.png
for type in $(grep '"event":"minigame_start"' "$work/trace.jsonl" | sed -E 's/.*"type":"([^"]+)".*/\1/' | sort -u); do
  add "$(frame_of "\"event\":\"minigame_start\",\"type\":\"$type\"" 90)" "window_$type.png"
done
add "$(frame_of '"event":"level_complete"' 50)" window_level_complete.png

SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1080x1920x24" \
  "$game" --autoplay --seed "$seed" --data "$work/window" --frames $((last + 1)) "${shots[@]}" >/dev/null
printf '%s\n' "${shots[@]}" | grep -v -- --screenshot | sed 's/^[0-9]*://'
