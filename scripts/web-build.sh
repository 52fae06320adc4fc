#!/usr/bin/env bash
# Builds the browser game with Debian's emscripten into BUILD_DIR/site (index.html, placecards.js,
# placecards.wasm, placecards.data). Usage: web-build.sh [BUILD_DIR] (default build/web)
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$src/build/web}"
# Debian's emscripten finds its JavaScript tools (acorn) only through the system's node modules.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
command -v emcmake >/dev/null || { echo "web-build: emscripten is missing (apt install emscripten)" >&2; exit 1; }
mkdir -p "$out"
emcmake cmake -S "$src" -B "$out" -DCMAKE_BUILD_TYPE=Release -DPLACECARDS_TESTS=OFF \
  >"$out/configure.log" 2>&1 || { cat "$out/configure.log"; exit 1; }
cmake --build "$out" -j"${WEB_JOBS:-$(nproc)}" --target placecards-web
echo "web-build: the game is in $out/site"
for f in placecards.wasm placecards.js placecards.data; do
  printf '  %-16s %8d bytes, %8d gzip -9\n' "$f" "$(stat -c %s "$out/site/$f")" \
    "$(gzip -9c "$out/site/$f" | wc -c)"
done
