#!/usr/bin/env bash
# The full-strength evaluation's data and fit, start to end (by hand, never in CI):
#   bash tools/tune/recipe.sh [games per job] [jobs] [nodes] [minutes of fitting]
# Self-play games of the full-strength search at a fixed node count, in parallel jobs under
# nice; their quiet positions go to $TUNE_DIR (default /tmp/orvane-tune); the fit then
# rewrites data/eval/full_strength_weights.inc. Rebuild and measure by a match before keeping it.
set -euo pipefail
cd "$(dirname "$0")/../.."
games=${1:-1000}
jobs=${2:-3}
nodes=${3:-10000}
minutes=${4:-20}
dir=${TUNE_DIR:-/tmp/orvane-tune}
bin=build/bin/orvane-tune
[ -x "$bin" ] || { echo "build first: cmake --build build --target orvane-tune" >&2; exit 1; }
mkdir -p "$dir"
cp "$bin" "$dir/orvane-tune"  # a rebuild meanwhile does not touch the running jobs
pids=()
for j in $(seq 1 "$jobs"); do
  nice -n 5 "$dir/orvane-tune" selfplay --games "$games" --nodes "$nodes" --seed "$((1000 * j + 1))" \
    --out "$dir/selfplay_$j.epd" 2>"$dir/selfplay_$j.log" &
  pids+=($!)
done
for p in "${pids[@]}"; do wait "$p"; done
data=()
for f in "$dir"/selfplay_*.epd; do data+=(--data "$f"); done
nice -n 5 "$dir/orvane-tune" tune "${data[@]}" --threads "$jobs" --minutes "$minutes" \
  --out data/eval/full_strength_weights.inc
echo "written data/eval/full_strength_weights.inc"
