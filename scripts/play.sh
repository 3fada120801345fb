#!/usr/bin/env bash
# Builds the release game and starts it. Extra arguments go to the game (see --help).
# With --web [PORT]: builds the browser version and serves it on 127.0.0.1 (port 8080 by default).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--web" ]; then
  # The browser version, served on this machine only: open the printed address in a browser.
  shift
  scripts/web.sh >/dev/null
  exec node tools/page/serve.mjs build/web "${1:-8080}"
fi
scripts/deps.sh
scripts/native-deps.sh >/dev/null
cmake --preset release >/dev/null
cmake --build --preset release --target pellmoor
exec build/release/pellmoor "$@"
