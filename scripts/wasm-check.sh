#!/usr/bin/env bash
# Builds the engine and the headless game with the browser toolchain and runs it under Node,
# so that nothing unportable creeps into the code, and compares its daily puzzles with the native
# game's. Usage: wasm-check.sh BUILD_DIR [NATIVE_PLACECARDS]. With PLACECARDS_PREBUILT=1 the game
# already built there (web-build.sh --with-node) is run as it is.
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

# The daily puzzle of a date is the same level in the browser build as in the native one
# (NATIVE_PLACECARDS: the native game, second argument).
native="${2:-}"
if [ -n "$native" ]; then
  for date in 2026-12-25 2027-02-28 2027-06-30 2028-02-29; do
    "$native" --print-daily "$date" >"$out/daily-native-$date.json" 2>"$out/daily-native-$date.log"
    node --no-experimental-fetch "$out/placecards.js" --print-daily "$date" \
      >"$out/daily-wasm-$date.json" 2>"$out/daily-wasm-$date.log"
    if ! cmp -s "$out/daily-native-$date.json" "$out/daily-wasm-$date.json"; then
      echo "daily puzzle $date differs between the native and the browser build:"
      diff <(tr ',' '\n' <"$out/daily-native-$date.json") <(tr ',' '\n' <"$out/daily-wasm-$date.json") | head -20
      exit 1
    fi
    echo "native:  $(cat "$out/daily-native-$date.log")"
    echo "browser: $(cat "$out/daily-wasm-$date.log")"
  done
  echo "browser toolchain: the daily puzzles of four dates are the same level as in the native build"
fi
