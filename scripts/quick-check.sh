#!/usr/bin/env bash
# A check a change can pass in a couple of minutes before scripts/test.sh: the sources' layout, the
# dev build (g++ with AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors, the
# layers' include check) and every test it has, under a virtual display when there is none.
# Arguments go to ctest (`scripts/quick-check.sh -R Settings`). The clang build, the browser build,
# fuzzing and ThreadSanitizer are left to scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run --Werror "${sources[@]}"
[ -f build/dev/build.ninja ] || cmake --preset dev >/dev/null
cmake --build --preset dev
export SDL_AUDIODRIVER=dummy
tests=(ctest --preset dev -j "$(nproc)" "$@")
if [ -n "${DISPLAY:-}" ]; then
  "${tests[@]}"
else
  xvfb-run -a -s "-screen 0 1280x1024x24" "${tests[@]}"
fi
