#!/usr/bin/env bash
# Takes the README's window screenshots into docs/screenshots/: the game's own
# window under Xvfb, played by the built-in player: a bubble, a choice, each
# mini-game and the level-complete panel.
#
# Headless runs first find, in their traces, a level and seed whose play
# reaches each of those moments, and its frame; a window taking screenshots
# runs on the same fixed clock, so it shows the same frames.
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
games="MiniGame_hitTheGreen FindKey_MINIGAME MiniGame_tapToFill MiniGame_Infinity CutTheSack_minigame"

declare -A shots=()  # "level seed" -> --screenshot arguments
declare -A last=()   # "level seed" -> the last frame wanted
add() {  # LEVEL SEED FRAME FILE
  local key="$1 $2"
  shots[$key]="${shots[$key]:-} --screenshot $3:$out/$4"
  [ "$3" -gt "${last[$key]:-0}" ] && last[$key]=$3
  return 0
}
# The frame of the first trace line matching a pattern, or nothing.
frame_of() { { grep -m1 -- "$1" "$2" || true; } | sed -E 's/^\{"frame":([0-9]+).*/\1/'; }
# A few frames before the first line matching NEXT after the first matching
# FIRST: the moment just before the story moves on (a bubble all typed out).
frame_before_next() {  # FIRST NEXT TRACE
  awk -v first="$1" -v next_="$2" '
    !seen && index($0, first) { seen = 1; next }
    seen && index($0, next_) { match($0, /"frame":[0-9]+/); print substr($0, RSTART + 8, RLENGTH - 8) - 5; exit }
  ' "$3"
}

trace() {  # LEVEL SEED: a headless run's trace, through one level and a bit
  local t="$work/trace-$1-$2.jsonl"
  "$game" --headless --autoplay --level "$1" --seed "$2" --data "$work/h-$1-$2" --frames 9000 --trace "$t" >/dev/null
  echo "$t"
}

t=$(trace 1 7)
add 1 7 "$(frame_before_next '"event":"choice_shown"' '"event":"choice_picked"' "$t")" window_choice.png
add 1 7 $(($(frame_of '"event":"level_complete"' "$t") + 50)) window_level_complete.png
t=$(trace 2 7)
add 2 7 "$(frame_before_next '"event":"bubble"' '"event":"bubble"' "$t")" window_bubble.png
missing=$games
for level in 1 2 3 4 5 6; do
  for seed in $(seq 1 12); do
    [ -n "$missing" ] || break 2
    t=$(trace "$level" "$seed")
    still=""
    for g in $missing; do
      f=$(frame_of "\"event\":\"minigame_start\",\"type\":\"$g\"" "$t")
      if [ -n "$f" ]; then add "$level" "$seed" $((f + 40)) "window_$g.png"; else still="$still $g"; fi
    done
    missing=$still
  done
done
[ -z "$missing" ] || echo "window_screenshots: no run reached$missing" >&2

for key in "${!shots[@]}"; do
  read -r level seed <<<"$key"
  # shellcheck disable=SC2086
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1080x1920x24" \
    "$game" --autoplay --level "$level" --seed "$seed" --data "$work/w-$level-$seed" \
    --frames $((last[$key] + 1)) ${shots[$key]} >/dev/null
  echo "${shots[$key]}" | tr ' ' '\n' | grep -v -e '^--screenshot$' -e '^$' | sed 's/^[0-9]*://'
done
