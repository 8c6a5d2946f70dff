#!/usr/bin/env bash
# The orvane executable's own arguments: --help prints the usage and ends; an argument it does
# not know is refused with the usage and exit code 2, before any window opens.
set -uo pipefail
app=$1
out=$(timeout 30 "$app" --help 2>&1)
rc=$?
[ $rc -eq 0 ] || { echo "--help: exit $rc"; exit 1; }
grep -q -- "--log" <<< "$out" || { echo "--help: no usage in: $out"; exit 1; }
out=$(QT_QPA_PLATFORM=offscreen timeout 30 "$app" --no-such-option 2>&1)
rc=$?
[ $rc -eq 2 ] || { echo "unknown argument: exit $rc, output: $out"; exit 1; }
grep -q "bad argument: --no-such-option" <<< "$out" || { echo "unknown argument: $out"; exit 1; }
# A start without a session's runtime folder (a root shell, a service) prints nothing of Qt's own.
out=$(env -u XDG_RUNTIME_DIR QT_QPA_PLATFORM=offscreen timeout 5 "$app" 2>&1)
if grep -E "XDG_RUNTIME_DIR|CRITICAL" <<< "$out"; then
  echo "start without XDG_RUNTIME_DIR: the terminal got: $out"
  exit 1
fi
echo "ok"
