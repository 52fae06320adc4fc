#!/usr/bin/env bash
# The browser tests: builds the browser game, then plays it in Debian's Chromium (headless,
# software WebGL 2, an emulated touch phone) through playwright-core. Usage: web-test.sh [BUILD_DIR]
# Chromium is started only here, with its network kept on 127.0.0.1.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$src/build/web}"
bash "$src/scripts/web-build.sh" "$out"
# The test driver is pinned by web/package-lock.json; no browser is downloaded (Debian's is used).
if [ ! -d "$src/web/node_modules/playwright-core" ] || [ ! -d "$src/web/node_modules/lighthouse" ]; then
  (cd "$src/web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund)
fi
cd "$src/web"
PLACECARDS_SITE="$out/site" PLACECARDS_SHOTS="$out" node --test --test-concurrency=1 tests/browser.test.mjs tests/offline.test.mjs
