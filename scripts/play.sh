#!/usr/bin/env bash
# Builds the release game and starts it. Extra arguments go to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target pellmoor
exec build/release/pellmoor "$@"
