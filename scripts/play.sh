#!/usr/bin/env bash
# Installs what is missing, builds Orvane and starts it: the app in a window where a display
# is available, otherwise the game in the terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x build/bin/orvane ]; then
  exec build/bin/orvane "$@"
elif [ -x build/bin/orvane-cli ]; then
  exec build/bin/orvane-cli "$@"
else
  echo "The game itself is not built yet; showing the move generator's figures instead."
  exec build/bin/orvane-bench perft 5
fi
