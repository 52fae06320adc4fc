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

  # The content is read the same in both: the shipped folder is sound in both, and a broken one
  # (a folder, a missing file, paths out of the folder, a file cut short, numbers out of range)
  # is refused with the same problems in the same words and order, though the browser build
  # reads its files with one look each.
  broken="$out/broken-content"
  rm -rf "$broken" && cp -r "$src/tests/fixtures/content" "$broken"
  sed -i 's#"LevelsList": \["levels/porch/01.json", "levels/porch/02.json"\]#"LevelsList": ["levels/porch/01.json", "levels/porch", "levels/porch/none.json", "levels/../x.json", "/abs.json", "levels/porch/02.json"]#' \
    "$broken/catalogue.json"
  head -c 300 "$src/tests/fixtures/content/levels/cafe/01.json" >"$broken/levels/cafe/01.json"
  sed -i 's#"MinFov": [0-9.]*#"MinFov": 1e39#; s#"MaxFov": [0-9.]*#"MaxFov": 2.5e-3#' \
    "$broken/levels/attic/01.json"
  for folder in "$src/data" "$broken"; do
    "$native" --validate "$folder" >"$out/validate-native.txt" 2>&1 || true
    node --no-experimental-fetch "$out/placecards.js" --validate "$folder" \
      >"$out/validate-wasm.txt" 2>&1 || true
    if ! cmp -s "$out/validate-native.txt" "$out/validate-wasm.txt"; then
      echo "the content in $folder reads differently in the native and the browser build:"
      diff "$out/validate-native.txt" "$out/validate-wasm.txt" | head -20
      exit 1
    fi
  done
  if [ "$(wc -l <"$out/validate-native.txt")" -lt 6 ]; then
    echo "the broken content folder was refused with too few problems:"
    cat "$out/validate-native.txt"
    exit 1
  fi
  echo "browser toolchain: the content reads the same, sound and broken, as in the native build"
fi
