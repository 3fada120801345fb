#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset, clang) and runs each for SECONDS (default 30), all
# at once, starting from the committed seeds in fuzz/corpus/<target>/. New inputs go to a scratch
# folder, so the committed seeds stay as they are. Prints each target's executions and fails on any
# crash, hang, leak or sanitizer report, keeping the input that caused it.
#   scripts/fuzz.sh            the short run of the test command
#   scripts/fuzz.sh 600        the long local run whose figures docs/reliability.md keeps
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
targets=(fuzz_content fuzz_settings fuzz_remote_document fuzz_driver fuzz_input_field)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

work=$(mktemp -d "${TMPDIR:-/tmp}/pellmoor-fuzz-XXXXXX")
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$work/$target"
  dict=()
  case $target in
    # Long enough for the large-document seeds and documents nested to the depth limit and past it.
    fuzz_content | fuzz_settings | fuzz_remote_document) dict=(-dict=fuzz/json.dict -max_len=131072) ;;
  esac
  "build/fuzz/fuzz/$target" "$work/$target" "fuzz/corpus/$target" "${dict[@]}" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/$target-" >"$work/$target.log" 2>&1 &
  pids+=($!)
done

failed=()
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  status=0
  wait "${pids[$i]}" || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target.log")
  if [ "$status" -ne 0 ]; then
    failed+=("$target")
    echo "$target: FAILED (exit $status) after ${runs:-?} executions"
    grep -E "ERROR|property broken|SUMMARY|Test unit written" "$work/$target.log" | head -20 || true
  else
    echo "$target: ${runs:-?} executions in ${seconds} s, no crash"
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "Fuzzing found a fault in: ${failed[*]}. Logs and the inputs that caused it: $work" >&2
  exit 1
fi
rm -rf "$work"
