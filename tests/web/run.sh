#!/usr/bin/env bash
# The browser build's tests, from a fresh machine: installs emscripten, chromium and the npm
# packages of tests/web (versions pinned by package-lock.json) when missing, builds the site
# and the engine and game tests for node, runs those (ctest -L wasm), then the app in headless
# Chromium on the site served from 127.0.0.1.
#
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=$(nproc)

bash scripts/web.sh --build-only --tests

missing=()
for p in chromium fonts-dejavu-core; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

if node -e 'process.exit(typeof fetch === "function" ? 0 : 1)' 2>/dev/null; then
  export NODE_OPTIONS="--no-experimental-fetch"
fi
(cd build-web && ctest -j "$jobs" -L wasm --output-on-failure --timeout 1200)
unset NODE_OPTIONS

cd tests/web
npm ci --no-audit --no-fund --loglevel=error
node --test --test-concurrency=1 offline.test.mjs app.test.mjs orientation.test.mjs services.test.mjs
