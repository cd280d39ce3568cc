#!/usr/bin/env bash
# Builds the game for the browser (the "web" preset: emscripten, release) and
# its site in build/web/site: the page, the program and the content pack.
# Prints the sizes of the wasm, the js and the content, raw and Brotli.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh --web
jobs=${JOBS:-$(nproc)}
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
