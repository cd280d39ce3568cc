#!/usr/bin/env bash
# Speaks Old Tomas's voice lines for level 2 with espeak-ng and shapes them
# with sox: a slower, lower, slightly shaky old man's voice in a small room.
# Writes mono 16-bit 22050 Hz WAVs to content/Sounds/ (or the folder given).
#
#   apt-get install -y espeak-ng sox     # once; see README.md
#   tools/sounds/make_voices.sh [OUT_DIR]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:-$here/../../content/Sounds}"
for tool in espeak-ng sox; do
  command -v "$tool" >/dev/null || { echo "make_voices: $tool is missing; apt-get install -y espeak-ng sox" >&2; exit 1; }
done
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# id|words. The voice: Scottish English, the "grandpa" variant, slow and low.
lines=(
  "audio_lvl2_01|Who goes there?"
  "audio_lvl2_02|Can't an old man nap in peace?"
  "audio_lvl2_03|Seeds! My garden will love these."
)

for entry in "${lines[@]}"; do
  id="${entry%%|*}"
  words="${entry#*|}"
  espeak-ng -v en-gb-scotland+grandpa -s 125 -p 32 -g 2 -w "$work/$id.raw.wav" "$words"
  # Trim the silence espeak leaves around the words, lower the voice a little,
  # take off the hum and the fizz, add an old man's waver and a small room,
  # then settle the level at -3 dBFS peak with short fades.
  sox "$work/$id.raw.wav" -e floating-point -b 32 "$work/$id.shaped.wav" \
    silence 1 0.02 0.3% reverse silence 1 0.02 0.3% reverse \
    pitch -150 highpass 90 lowpass 4200 tremolo 5 12 reverb 12 40 30 pad 0.05 0.2
  # A second pass: fade needs the length, which the trimming above hides.
  # No dither (-D), so that the files come out the same on every run.
  sox -D "$work/$id.shaped.wav" -r 22050 -c 1 -b 16 -e signed-integer "$out/$id.wav" norm -3 fade t 0.01 0 0.08
  echo "$id: \"$words\" ($(soxi -D "$out/$id.wav") s)"
done
