#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing Orvane need, when missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev
  clang libclang-rt-14-dev clang-format clang-tidy
  qt6-base-dev qt6-declarative-dev qt6-multimedia-dev
  qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtqml-workerscript
  qml6-module-qtquick-controls qml6-module-qtquick-templates qml6-module-qtmultimedia
  fonts-dejavu-core xvfb xauth
  # the sound backend of Qt Multimedia: GStreamer with MP3 decoding and the PulseAudio sink,
  # its headers for the platform's check of them, and a PulseAudio server for the sound test
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-pulseaudio libgstreamer1.0-dev
  pulseaudio
)
# The PGN read-back test runs a standard reader on Node.js (installed from npm by the test).
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  packages+=(nodejs npm)
fi
if [ "${1:-}" = "--bench" ]; then
  packages+=(stockfish)
fi

source "$(dirname "$0")/install_missing.sh"
install_missing "${packages[@]}"
