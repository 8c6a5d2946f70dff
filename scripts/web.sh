#!/usr/bin/env bash
# Builds the app for the browser (WebAssembly, with Debian's emscripten) into a static site in
# build-web/site and serves it on http://127.0.0.1:8080 (this machine only) through Debian's
# Caddy (platform/web/Caddyfile): precompressed brotli and gzip files and the site's cache
# headers. The folder can be put on any static web host as it is.
#
#   bash scripts/web.sh               installs what is missing, builds, serves
#   bash scripts/web.sh --build-only  installs and builds, no server
#   bash scripts/web.sh --serve-only  serves what was built last
#   bash scripts/web.sh --port N      serves on port N instead of 8080
#   bash scripts/web.sh --tests ...   also builds the engine and game tests for node (ctest -L wasm)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
serve=1
build=1
tests=OFF
port=8080
usage="usage: bash scripts/web.sh [--build-only | --serve-only] [--port N] [--tests]"
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) serve=0 ;;
    --serve-only) build=0 ;;
    --tests) tests=ON ;;
    --port)
      [[ "${2:-}" =~ ^[0-9]+$ ]] && [ "$2" -ge 1 ] && [ "$2" -le 65535 ] || { echo "$usage" >&2; exit 2; }
      port=$2
      shift ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
  shift
done
[ "$serve" = 1 ] || [ "$build" = 1 ] || { echo "$usage" >&2; exit 2; }

serve_site() {
  [ -f build-web/site/index.html ] || { echo "web.sh: no site in build-web/site: build it first" >&2; exit 1; }
  echo "Serving build-web/site on http://127.0.0.1:$port (Ctrl-C stops)"
  # Caddy's own config and data stay in the build folder.
  mkdir -p build-web/caddy
  ORVANE_HOST=127.0.0.1 ORVANE_PORT=$port ORVANE_SITE="$PWD/build-web/site" \
    XDG_CONFIG_HOME="$PWD/build-web/caddy" XDG_DATA_HOME="$PWD/build-web/caddy" \
    exec caddy run --config platform/web/Caddyfile --adapter caddyfile
}

if [ "$build" = 0 ]; then
  command -v caddy >/dev/null || { source scripts/install_missing.sh; install_missing caddy; }
  serve_site
fi

packages=(build-essential cmake ninja-build python3 emscripten python3-fonttools python3-brotli fonts-dejavu-core caddy)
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

[ "$serve" = 1 ] && serve_site
exit 0
