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

source scripts/install_missing.sh
packages=(chromium fonts-dejavu-core)
command -v npm >/dev/null || packages+=(npm)
install_missing "${packages[@]}"

if node -e 'process.exit(typeof fetch === "function" ? 0 : 1)' 2>/dev/null; then
  export NODE_OPTIONS="--no-experimental-fetch"
fi
(cd build-web && ctest -j "$jobs" -L wasm --output-on-failure --timeout 1200)
unset NODE_OPTIONS

cd tests/web
npm ci --no-audit --no-fund --loglevel=error
node --test --test-concurrency=1 offline.test.mjs app.test.mjs orientation.test.mjs services.test.mjs resume.test.mjs \
  clipboard.test.mjs step_through.test.mjs review.test.mjs first_frame.test.mjs serve.test.mjs access.test.mjs \
  thinking.test.mjs screen_fit.test.mjs
