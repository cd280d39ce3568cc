#!/usr/bin/env bash
# The browser tests: Debian's Chromium plays the web build as a phone would
# (tests/web). Builds the site first unless --no-build.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" != "--no-build" ]; then
  ./scripts/web_build.sh
else
  ./scripts/setup.sh --web
fi
node --test tests/web/game_test.mjs tests/web/mouse_test.mjs
