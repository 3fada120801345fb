#!/usr/bin/env bash
# Builds everything and runs every test: the sanitizer build with g++, a warnings-as-errors build
# with clang, the layout check, and the window tests under a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --web
scripts/native-deps.sh >/dev/null # the desktop's SDL2 and its companions, once; every build below uses them
jobs=$(nproc)

echo "== layout"
mapfile -t sources < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find app engine game platform tests bench -name '*.cpp' -o -name '*.h')
clang-format --dry-run --Werror "${sources[@]}"

echo "== clang build (warnings are errors)"
CC=clang CXX=clang++ cmake -S . -B build/clang -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELLMOOR_WERROR=ON >/dev/null
cmake --build build/clang -j "$jobs"

echo "== g++ release build (optimiser warnings are errors too)"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"

echo "== g++ build with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs"

echo "== tests"
export SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset dev -j "$jobs"

echo "== the release build plays a seed the same way (the dev build ran it above)"
ctest --preset release -R '^DeterminismTest[.]'

echo "== browser build, played in Chromium at a phone's size"
scripts/web.sh >/dev/null
scripts/web-test.sh

echo "== fuzzing: every libFuzzer target for 30 s, at once (clang, the fuzz preset)"
scripts/fuzz.sh 30

echo "== ThreadSanitizer: every test that starts a thread (test files label themselves, tests/CMakeLists.txt)"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target pellmoor_tests
# One at a time: a few of them give a transfer a fraction of a second, which sanitized work beside
# them would eat.
TSAN_OPTIONS="halt_on_error=1 suppressions=$(pwd)/tests/tsan.supp" \
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset tsan -L threads -j 1
