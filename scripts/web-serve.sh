#!/usr/bin/env bash
# Serves the browser game built by web-build.sh. Usage: web-serve.sh [BUILD_DIR]
# PORT (default 8080) and HOST (default 127.0.0.1; 0.0.0.0 lets a phone on this network in).
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$src/build/web}"
[ -f "$out/site/index.html" ] || { echo "web-serve: nothing built in $out/site (make web)" >&2; exit 1; }
exec node "$src/web/serve.mjs" "$out/site" "${PORT:-8080}" "${HOST:-127.0.0.1}"
