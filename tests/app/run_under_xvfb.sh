#!/usr/bin/env bash
# Runs a program on a fresh X server through xvfb-run; exits 77 (skipped) when xvfb-run is not
# installed (Debian packages xvfb and xauth).
set -euo pipefail
if ! command -v xvfb-run > /dev/null; then
  echo "xvfb-run not found: skipped (install the xvfb and xauth packages)"
  exit 77
fi
export QT_QPA_PLATFORM=xcb ORVANE_EXPECT_XCB=1
exec xvfb-run -a -s "-screen 0 1600x900x24" "$@"
