#!/usr/bin/env bash
# 200 seeded random walks over every level (portlumen --explore): every option
# and every mini-game must be reached, no level may get stuck and the log must
# stay free of errors. Extra arguments go to the program (--seed N for other walks).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j 8 --target portlumen
exec ./build/release/apps/portlumen/portlumen --explore 200 "$@"
