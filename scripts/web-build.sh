#!/usr/bin/env bash
# Builds the browser game with Debian's emscripten into BUILD_DIR/site: the page, the game's
# files under content-hashed names, the manifest, the icons, the offline worker and compressed
# copies. Usage: web-build.sh [BUILD_DIR] [--with-node] (default build/web). --with-node also
# links the headless game for Node in the same tree (BUILD_DIR/placecards.js), so the browser
# tests share one build. Parallelism: WEB_JOBS, else the JOBS that make passes, else every core.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$src/build/web}"
node_too=0
if [ "${2:-}" = "--with-node" ]; then node_too=1; fi
# Debian's emscripten finds its JavaScript tools (acorn) only through the system's node modules.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
command -v emcmake >/dev/null || { echo "web-build: emscripten is missing (apt install emscripten)" >&2; exit 1; }
mkdir -p "$out"
targets=(placecards-web)
node_option=()
if [ "$node_too" = 1 ]; then
  targets+=(placecards)
  node_option=(-DPLACECARDS_WASM_NODE=ON)
fi
emcmake cmake -S "$src" -B "$out" -DCMAKE_BUILD_TYPE=Release -DPLACECARDS_TESTS=OFF \
  "${node_option[@]}" >"$out/configure.log" 2>&1 || { cat "$out/configure.log"; exit 1; }
cmake --build "$out" -j"${WEB_JOBS:-${JOBS:-$(nproc)}}" --target "${targets[@]}"
echo "web-build: the game is in $out/site"
# The sizes, as the site's last step printed them.
cat "$out/site-sizes.txt"
