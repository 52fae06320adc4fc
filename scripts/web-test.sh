#!/usr/bin/env bash
# The browser tests: builds the browser game, then plays it in Debian's Chromium (headless,
# software WebGL 2, an emulated touch phone) through playwright-core.
# Usage: web-test.sh [BUILD_DIR [TEST_FILE...]]; the test files (under web/tests) default to all
# three, PLACECARDS_TEST_PATTERN runs only the tests whose names match it, and
# PLACECARDS_TOOLS_ONLY=1 only installs the test driver.
# Chromium is started only here, with its network kept on 127.0.0.1. With PLACECARDS_PREBUILT=1
# the game already built in BUILD_DIR is played as it is (the test suite builds it once).
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$src/build/web}"
# The tests run from web/ below: a folder given relative to where make runs becomes absolute.
mkdir -p "$out"
out="$(cd "$out" && pwd)"
if [ "${PLACECARDS_PREBUILT:-0}" != 1 ]; then bash "$src/scripts/web-build.sh" "$out"; fi
# The test driver is pinned by web/package-lock.json; no browser is downloaded (Debian's is used).
if [ ! -d "$src/web/node_modules/playwright-core" ] || [ ! -d "$src/web/node_modules/lighthouse" ]; then
  (cd "$src/web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund)
fi
if [ "${PLACECARDS_TOOLS_ONLY:-0}" = 1 ]; then exit 0; fi
cd "$src/web"
shift || true
files=("$@")
if [ ${#files[@]} -eq 0 ]; then files=(browser.test.mjs screen.test.mjs offline.test.mjs); fi
pattern="${PLACECARDS_TEST_PATTERN:-}"
picks=()
if [ -n "$pattern" ]; then picks=(--test-name-pattern="$pattern"); fi
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
PLACECARDS_SITE="$out/site" PLACECARDS_SHOTS="$out" node --test --test-concurrency=1 \
  "${picks[@]}" "${files[@]/#/tests/}" | tee "$log"
# A pattern that picks no test fails instead of passing empty.
if [ -n "$pattern" ] && ! grep -Eq '^# pass [1-9]' "$log"; then
  echo "web-test: no test in ${files[*]} is named like \"$pattern\"" >&2
  exit 1
fi
