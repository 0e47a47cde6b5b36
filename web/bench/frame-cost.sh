#!/usr/bin/env bash
# The cost of a headless frame of level one, native and WebAssembly (under node), side by side.
# Run after ./run build and ./run web --build:   web/bench/frame-cost.sh [SCENE] [FRAMES]
set -euo pipefail
cd "$(dirname "$0")/../.."
export NODE_PATH=/usr/share/nodejs
scene=${1:-1} frames=${2:-500}
cmake --build build --target dustup_frame_cost >/dev/null
cmake --build build/web --target frame_cost >/dev/null
echo "native:      $(./build/dustup_frame_cost content "$scene" "$frames")"
echo "webassembly: $(node build/web/frame_cost.js content "$scene" "$frames")"
