#!/usr/bin/env bash
# Builds the browser version into build/web/: index.html, pellmoor.js, pellmoor.wasm, pellmoor.data
# (the content and the fonts) and the page's icons, static files for any web server (docs/browser.md).
# Installs the toolchain when it is missing and builds the web libraries once into their cache.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --web
prefix=$(scripts/web-deps.sh | tail -n 1)
export NODE_PATH=/usr/share/nodejs
if [ ! -f build/web-cmake/build.ninja ]; then
  emcmake cmake -S . -B build/web-cmake -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLMOOR_WEB_DEPS="$prefix" \
    -DPELLMOOR_WEB_OUT="$PWD/build/web" >build/web-configure.log 2>&1 || { tail -30 build/web-configure.log; exit 1; }
fi
cmake --build build/web-cmake -j "$(nproc)"
echo "build/web"
