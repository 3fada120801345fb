#!/usr/bin/env bash
# Builds the release game and prints its performance figures. Arguments go to Google Benchmark,
# e.g. --benchmark_filter=Headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target pellmoor pellmoor_bench
export SDL_AUDIODRIVER=dummy
build/release/bench/pellmoor_bench "$@"
