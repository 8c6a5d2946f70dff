#!/bin/sh
# usage: cli_test.sh <orvane-cli> --quiet|--full <input> <expected output>
# Runs the CLI on the input file, requires exit status 0 and compares its output with the
# expected text; the time and speed figures of perft lines are replaced by <ms> and <Mnps>.
cli=$1
mode=$2
input=$3
expected=$4
flags="--white human --black human"
[ "$mode" = "--quiet" ] && flags="$flags --quiet"
raw=$(mktemp)
trap 'rm -f "$raw"' EXIT
"$cli" $flags <"$input" >"$raw"
rc=$?
if [ $rc -ne 0 ]; then
    echo "orvane-cli exited with status $rc"
    exit 1
fi
LC_ALL=C sed -E 's/ nodes [0-9]+ ms [0-9.]+ Mnps$/ nodes <ms> ms <Mnps> Mnps/' "$raw" | diff -a -u "$expected" -
