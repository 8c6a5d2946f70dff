#!/usr/bin/env bash
# Builds the app for the browser (WebAssembly, with Debian's emscripten) into a static site in
# build-web/site and serves it on http://127.0.0.1:8080 (this machine only). The folder can be
# put on any static web host as it is.
#
#   bash scripts/web.sh               installs what is missing, builds, serves
#   bash scripts/web.sh --build-only  installs and builds, no server
#   bash scripts/web.sh --tests ...   also builds the engine and game tests for node (ctest -L wasm)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
serve=1
tests=OFF
for arg in "$@"; do
  case "$arg" in
    --build-only) serve=0 ;;
    --tests) tests=ON ;;
    *) echo "usage: bash scripts/web.sh [--build-only] [--tests]" >&2; exit 2 ;;
  esac
done

packages=(build-essential cmake ninja-build python3 emscripten python3-fonttools python3-brotli fonts-dejavu-core)
[ "$tests" = ON ] && packages+=(libgtest-dev)
source scripts/install_missing.sh
install_missing "${packages[@]}"

# Debian's emscripten finds its JavaScript modules (acorn) in the system's node folder; a node
# with a built-in fetch would make its scripts fetch local files, so that is switched off.
export NODE_PATH=/usr/share/nodejs
if node -e 'process.exit(typeof fetch === "function" ? 0 : 1)' 2>/dev/null; then
  export NODE_OPTIONS="--no-experimental-fetch"
fi

# The generators run natively: a small native tree builds them first.
cmake -S . -B build-web-tools -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_APP=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build build-web-tools -j "$jobs" --target orvane-bookgen

emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_APP=OFF \
  -DBUILD_TESTING="$tests" -DORVANE_NATIVE_BIN="$PWD/build-web-tools/bin" -DPython3_EXECUTABLE=/usr/bin/python3 >/dev/null
cmake --build build-web -j "$jobs"

if [ "$serve" = 1 ]; then
  echo "Serving build-web/site on http://127.0.0.1:8080 (Ctrl-C stops)"
  exec python3 -m http.server 8080 --bind 127.0.0.1 --directory build-web/site
fi
