#!/usr/bin/env bash
# Installs the Debian packages the build needs, once. Safe to run again: only
# missing packages are installed. --web adds what the web build and its
# browser tests need: emscripten, Chromium, Node.js with npm, and the tests'
# npm package (playwright-core, in tests/web/node_modules). --fonts adds
# what tools/fonts/subset.py needs to make the game's fonts again.
set -euo pipefail
cd "$(dirname "$0")/.."
web=false
fonts=false
[ "${1:-}" = "--web" ] && web=true
[ "${1:-}" = "--fonts" ] && fonts=true

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev nlohmann-json3-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  clang libclang-rt-dev  # libFuzzer, for the fuzz targets
  clang-format           # the format check
)

if $web; then
  packages+=(emscripten chromium)
  # Node.js may come from elsewhere than Debian; only a missing one is installed.
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi
$fonts && packages+=(python3-fonttools)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

if $web && [ ! -f tests/web/node_modules/playwright-core/package.json ]; then
  echo "setup: installing the browser tests' npm package"
  npm ci --prefix tests/web --no-audit --no-fund --loglevel=error
fi
