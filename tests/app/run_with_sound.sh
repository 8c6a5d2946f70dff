#!/usr/bin/env bash
# Runs the Qt app test that plays to a mate with sound, twice, on a fresh X server (xvfb-run) with
# a PulseAudio server of its own that plays into a null sink: once with the GStreamer plugins as
# installed, once with GStreamer's plugin path pointed at an empty folder, where the sound service
# must refuse to play. Exits 77 (skipped) when xvfb-run or pulseaudio is missing.
set -euo pipefail
test_binary=$1
for tool in xvfb-run pulseaudio pactl; do
  if ! command -v "$tool" > /dev/null; then
    echo "$tool not found: skipped (install xvfb, xauth and pulseaudio)"
    exit 77
  fi
done

work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home
mkdir -p "$XDG_RUNTIME_DIR" "$HOME" "$work/no-plugins"
chmod 700 "$XDG_RUNTIME_DIR"
pulseaudio --daemonize=yes -n --exit-idle-time=-1 --use-pid-file=yes --log-target=stderr \
  -L "module-null-sink sink_name=nowhere" -L module-native-protocol-unix 2> "$work/pulse.log" || {
  cat "$work/pulse.log"
  exit 1
}
# The server removes its own files as it exits: wait for it (at most 5 s) before removing the
# folder, so that the two do not race; a cleanup problem never fails the test.
cleanup() {
  local pid=""
  if [ -f "$XDG_RUNTIME_DIR/pulse/pid" ]; then pid=$(cat "$XDG_RUNTIME_DIR/pulse/pid" 2> /dev/null || true); fi
  if [ -n "$pid" ]; then
    kill "$pid" 2> /dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
  fi
  rm -rf "$work" 2> /dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do pactl info > /dev/null 2>&1 && break; sleep 0.1; done
pactl info | grep -E "Server Name|Default Sink"

export QT_QPA_PLATFORM=xcb ORVANE_EXPECT_XCB=1
filter=--gtest_filter=QtAppTest.WithSound*
echo "== with the GStreamer plugins"
ORVANE_EXPECT_SOUND=plays xvfb-run -a -s "-screen 0 1600x900x24" "$test_binary" "$filter" 2>&1 | tee "$work/plays.log"
# Every sound is decoded on the way: the decoder must have nothing to complain about.
if grep -E "CRITICAL|WARNING \*\*" "$work/plays.log"; then
  echo "the sound backend complained while playing our sounds"
  exit 1
fi
echo "== with GStreamer's plugin path pointed at an empty folder"
GST_PLUGIN_SYSTEM_PATH_1_0=$work/no-plugins GST_PLUGIN_PATH_1_0=$work/no-plugins \
  GST_REGISTRY_1_0=$work/no-plugins/registry.bin ORVANE_EXPECT_SOUND=refused \
  xvfb-run -a -s "-screen 0 1600x900x24" "$test_binary" "$filter"
