#!/usr/bin/env bash
# Renders the main windows of the demo under a virtual X server into
# docs/images/ on a 1366 × 768 screen (search.png, main.png, main-graphite.png,
# tab-N.png, log.png, csd.png, debug.png, style.png, errorlog.png, and one
# picture of every other tool window: telemetria.png, can.png,
# eventlogreader.png, accelprof.png, confighistory.png).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

missing=()
command -v Xvfb >/dev/null || missing+=(xvfb)
command -v xauth >/dev/null || missing+=(xauth)
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" --target orbelconf

OUT="$PWD/docs/images"
mkdir -p "$OUT"
# Throw-away settings and data folders, so the user's own settings and
# configuration history stay untouched.
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT

# Xvfb listens on a free display; the program gets it through DISPLAY.
DISPLAY_NUM=99
while [ -e "/tmp/.X11-unix/X$DISPLAY_NUM" ] || [ -e "/tmp/.X$DISPLAY_NUM-lock" ]; do
  DISPLAY_NUM=$((DISPLAY_NUM + 1))
done
Xvfb ":$DISPLAY_NUM" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
trap 'kill "$XVFB_PID" 2>/dev/null || true; rm -rf "$SCRATCH"' EXIT
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X$DISPLAY_NUM" ] && break
  sleep 0.1
done

DISPLAY=":$DISPLAY_NUM" QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$SCRATCH/config" XDG_DATA_HOME="$SCRATCH/data" \
  "$BUILD_DIR/src/app/orbelconf" --screenshots "$OUT"
ls -1 "$OUT"
