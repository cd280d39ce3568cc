#!/usr/bin/env bash
# Serves the web build (scripts/web_build.sh makes it) at http://127.0.0.1:8765/.
#   scripts/web_serve.sh [--port N] [--lan]
# --lan listens on every interface, to open the game on a phone on the same network.
set -euo pipefail
cd "$(dirname "$0")/.."
exec node apps/web/tools/serve.mjs --dir build/web/site "$@"
