#!/usr/bin/env bash
# Prints the browser build's figures (tests/web/figures.mjs): builds the site, the native
# orvane-probe for the comparison (from the native tools tree of scripts/web.sh) and the npm
# packages first. Then the start-up figures (tests/web/startup.mjs) with Lighthouse's mobile
# score (lighthouse pinned, installed into build-web/lighthouse), and the desktop app's launch
# where build/ holds orvane-launch-probe (under xvfb-run where it is installed, else offscreen).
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

lighthouse=../../build-web/lighthouse
[ -f "$lighthouse/node_modules/lighthouse/cli/index.js" ] ||
  npm install --save-exact --no-audit --no-fund --loglevel=error --prefix "$lighthouse" lighthouse@12.2.3
node startup.mjs --lighthouse "$lighthouse"

probe=../../build/bin/orvane-launch-probe
if [ -x "$probe" ]; then
  for i in 1 2 3; do
    if command -v xvfb-run >/dev/null; then
      xvfb-run -a -s "-screen 0 1280x720x24" "$probe"
    else
      QT_QPA_PLATFORM=offscreen "$probe"
    fi
  done
fi
