#!/usr/bin/env bash
# Builds the browser game with Debian's emscripten into BUILD_DIR/site: the page, the game's
# files under content-hashed names, the manifest, the icons, the offline worker and compressed
# copies. Usage: web-build.sh [BUILD_DIR] (default build/web)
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
# The sizes, as the site's last step printed them.
cat "$out/site-sizes.txt"
