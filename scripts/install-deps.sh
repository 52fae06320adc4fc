#!/usr/bin/env bash
# Installs the Debian packages Placecards needs to build, test and play, skipping those already
# installed. Runs apt-get as root (or through sudo when it needs no password).
set -euo pipefail

packages=(
  # building
  cmake g++ make pkg-config git ccache
  # libraries (header-only ones are also used by the browser build)
  nlohmann-json3-dev libstb-dev libsdl2-dev libgles-dev libegl-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # the fuzz targets: clang and its libFuzzer
  clang libclang-rt-14-dev
  # the browser build and its tests (node and npm: see below); font subsets, Brotli copies
  emscripten chromium fonttools brotli
  # the window smoke test: a virtual X screen, Mesa's software renderer, real X input
  xvfb xauth xdotool x11-utils libgl1-mesa-dri libglx-mesa0 libegl-mesa0 mesa-utils
  # the font the interface is drawn with
  fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# A machine may carry its own Node.js (with npm inside); Debian's packages are only needed
# when the commands are missing, and would conflict with such an installation.
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  as_root=(sudo)
else
  echo "These Debian packages are missing: ${missing[*]}" >&2
  echo "Install them as root, for example: sudo bash scripts/install-deps.sh" >&2
  exit 1
fi

"${as_root[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
