#!/usr/bin/env bash
# Installs dependencies, builds and starts the configurator with the arguments given.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" --target orbelconf orbelconf-cli orbelconf-sim
exec "$BUILD_DIR/src/app/orbelconf" "$@"
