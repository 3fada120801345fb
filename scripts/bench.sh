#!/usr/bin/env bash
# Builds the release game and prints its performance figures: first the in-process benchmarks
# (Google Benchmark; arguments go to it, e.g. --benchmark_filter=Gameplay), then the whole-process
# figures side by side with the reference engine showing the same question screen (bench/reference
# in Debian's Godot 3), under a virtual display when there is no display. docs/performance.md
# explains every figure. PELLMOOR_BENCH_ROUNDS sets the side-by-side rounds (default 5);
# PELLMOOR_BENCH_SIDE_BY_SIDE=0 skips it. Between the two, the browser build's figures (bench/web.mjs).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --bench godot3-server godot3-runner
scripts/native-deps.sh >/dev/null
cmake --preset release >/dev/null
cmake --build --preset release --target pellmoor pellmoor_bench pellmoor_side_by_side
export SDL_AUDIODRIVER=dummy
build/release/bench/pellmoor_bench "$@"
# The browser build in Chromium at a phone's size (bench/web.mjs).
scripts/web.sh >/dev/null
(cd tests/browser && [ -d node_modules/puppeteer-core ] || PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
node bench/web.mjs
[ "${PELLMOOR_BENCH_SIDE_BY_SIDE:-1}" = "0" ] && exit 0
side=(build/release/bench/pellmoor_side_by_side --rounds "${PELLMOOR_BENCH_ROUNDS:-5}")
if [ -n "${DISPLAY:-}" ]; then
  "${side[@]}"
else
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "${side[@]}"
fi
