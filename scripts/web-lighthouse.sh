#!/usr/bin/env bash
# Lighthouse on the browser game built by web-build.sh: serves BUILD_DIR/site on 127.0.0.1 and
# runs the mobile preset in Debian's Chromium, then prints the four scores and the time of the
# game's first frame. Usage: web-lighthouse.sh [BUILD_DIR]
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$src/build/web}"
# The site is read from web/ below: an address relative to where make runs becomes absolute.
out="$(cd "$out" 2>/dev/null && pwd || echo "$out")"
[ -f "$out/site/index.html" ] || { echo "web-lighthouse: nothing built in $out/site (make web)" >&2; exit 1; }
# Lighthouse is pinned by web/package-lock.json; no browser is downloaded (Debian's is used).
if [ ! -d "$src/web/node_modules/lighthouse" ]; then
  (cd "$src/web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund)
fi
cd "$src/web"
node lighthouse.mjs "$out/site" "$out"
