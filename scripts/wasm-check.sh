#!/usr/bin/env bash
# Builds the engine and the headless game with the browser toolchain and runs it under Node,
# so that nothing unportable creeps into the code. Usage: wasm-check.sh BUILD_DIR. With
# PLACECARDS_PREBUILT=1 the game already built there (web-build.sh --with-node) is run as it is.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$src/build/wasm-check}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
if [ "${PLACECARDS_PREBUILT:-0}" != 1 ]; then
  emcmake cmake -S "$src" -B "$out" -DCMAKE_BUILD_TYPE=Release -DPLACECARDS_TESTS=OFF -DPLACECARDS_WASM_NODE=ON >"$out.configure.log" 2>&1 ||
    { cat "$out.configure.log"; exit 1; }
  cmake --build "$out" -j"${WASM_JOBS:-${JOBS:-2}}" --target placecards
fi
# Node 20's fetch cannot load a local file by path; the generated loader falls back to fs.
node --no-experimental-fetch "$out/placecards.js" --headless --frames 600
echo "browser toolchain: engine and headless game built and ran 600 frames"
