#!/usr/bin/env bash
# The tests of everything that reads outside data (engine, processor and state, realtime, renderer)
# built with clang under AddressSanitizer and UndefinedBehaviorSanitizer (float-to-integer
# overflow included) into build-sanitize/, then run; then each fuzz driver for a bounded time
# from the seeds in tests/fuzz/seeds. Any report fails the step, except the framework's own ones
# listed in tools/sanitizers/.
#   ZESTBOX_FUZZ_SECONDS  seconds per fuzz driver (default 30; 0 skips fuzzing)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZESTBOX_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
seconds="${ZESTBOX_FUZZ_SECONDS:-30}"

export CCACHE_BASEDIR="$root" CCACHE_SLOPPINESS=time_macros
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZESTBOX_SANITIZE=address -DZESTBOX_FUZZ=ON -DZESTBOX_BUILD_BENCHMARKS=OFF -DZESTBOX_BUILD_TOOLS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target zestbox_engine_tests zestbox_processor_tests zestbox_realtime_tests \
  zestbox_render_tests zestbox_render zestbox_fuzz_state zestbox_fuzz_input

suppressions="$root/tools/sanitizers"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$suppressions/ubsan.supp"
export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export HOME="$home" DISPLAY=

"$build/tests/engine/zestbox_engine_tests" --gtest_brief=1
"$build/tests/zestbox_processor_tests" --gtest_brief=1
"$build/tests/zestbox_realtime_tests" --gtest_brief=1
"$build/tests/render/zestbox_render_tests" --gtest_brief=1

if ((seconds > 0)); then
  for driver in state input; do
    corpus="$build/fuzz-corpus/$driver"
    mkdir -p "$corpus"
    log="$build/fuzz-$driver.log"
    echo "fuzzing the $driver reader for $seconds s"
    # What fails is kept beside the log (crash-*, timeout-*, leak-*), not in the current folder.
    if ! "$build/tests/fuzz/zestbox_fuzz_$driver" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$build/fuzz-$driver-" "$corpus" "$root/tests/fuzz/seeds/$driver" >"$log" 2>&1; then
      tail -n 80 "$log"
      exit 1
    fi
    grep -E "stat::number_of_executed_units|Done" "$log" || true
  done
fi
