#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy at the top) over the project's C++ sources that the build in
# build/ compiles, in parallel, and fails on any finding. Needs build/compile_commands.json,
# so it runs after the Release build (scripts/test.sh does that).
#
#   bash scripts/tidy.sh [<build dir>] [<file>...]   no files: every source of the build
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ $# -gt 0 ] && shift
db="$build/compile_commands.json"
[ -f "$db" ] || { echo "tidy: $db not found: build first" >&2; exit 2; }
top=$(pwd)

# The browser's sources are compiled by emscripten only and stay out of the native database.
mapfile -t compiled < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$db" | sort -u)
if [ $# -gt 0 ]; then
  mapfile -t wanted < <(for f in "$@"; do realpath "$f"; done | sort -u)
else
  mapfile -t wanted < <(git ls-files -- '*.cpp' | sed "s|^|$top/|" | sort -u)
fi
mapfile -t files < <(comm -12 <(printf '%s\n' "${compiled[@]}") <(printf '%s\n' "${wanted[@]}"))
[ ${#files[@]} -gt 0 ] || { echo "tidy: no sources to check"; exit 0; }

log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet >"$log" 2>/dev/null ||
  status=$?
if [ "$status" -ne 0 ]; then
  grep -E -A3 'warning:|error:' "$log" >&2 || cat "$log" >&2
  echo "tidy: findings in the sources above" >&2
  exit 1
fi
echo "tidy: ${#files[@]} sources clean"
