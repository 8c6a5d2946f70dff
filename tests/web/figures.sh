#!/usr/bin/env bash
# Prints the browser build's figures (tests/web/figures.mjs): builds the site, the native
# orvane-probe for the comparison (from the native tools tree of scripts/web.sh) and the npm
# packages first.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/web.sh --build-only
cmake --build build-web-tools -j "$(nproc)" --target orvane_game orvane_platform_memory >/dev/null
flags=(-O2 -std=c++20)
[ "$(uname -m)" = x86_64 ] && flags+=(-mpopcnt -mbmi -mlzcnt)  # as the native build compiles
c++ "${flags[@]}" platform/web/probe.cpp -Iengine -Igame -Iplatform/memory \
  build-web-tools/game/liborvane_game.a build-web-tools/engine/liborvane_engine.a \
  build-web-tools/platform/liborvane_platform_memory.a -o build-web-tools/bin/orvane-probe
cd tests/web
[ -d node_modules ] || npm ci --no-audit --no-fund --loglevel=error
node figures.mjs ../../build-web-tools/bin/orvane-probe
