#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: a Release build (warnings
# as errors, clang-tidy over its sources) with all tests, then the engine and game tests once
# more under AddressSanitizer and UndefinedBehaviorSanitizer (with the bounded fuzz runs),
# built with clang.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

bash scripts/deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
# clang-tidy (.clang-tidy) over the sources of that build.
bash scripts/tidy.sh build
(cd build && ctest -j "$jobs" --output-on-failure --timeout 1200)

# Optimised, with assertions on (no NDEBUG): the position's consistency check after every
# make and unmake runs here and only here.
cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DORVANE_SANITIZE=ON -DORVANE_FUZZ=ON -DORVANE_APP=OFF
if grep -q -- '-DNDEBUG' build-san/compile_commands.json; then
  echo "build-san: assertions are compiled out (NDEBUG is defined)" >&2
  exit 1
fi
cmake --build build-san -j "$jobs"
(cd build-san && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest -j "$jobs" --output-on-failure --timeout 1200 -LE slow)

# The browser build (scripts/web.sh): the site, the engine and game tests under node, and the
# app in headless Chromium on the site served from 127.0.0.1 (tests/web/run.sh).
bash tests/web/run.sh
