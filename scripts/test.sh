#!/usr/bin/env bash
# Installs what is missing, checks the tree (formatting, layer rules), builds everything and runs
# every test: the release build's whole suite, then the memory-sensitive tests and the game folders'
# tests under ASan+UBSan, the threaded ones under TSan, and the fuzz phase (every fuzz harness replays
# its stored crash inputs and seeds, then fuzzes for a short fixed, seeded budget: scripts/fuzz.sh).
# Ends with a summary and the time each phase took.
# Usage: scripts/test.sh            (BUILD_ROOT=dir to build elsewhere; JOBS=n to limit parallelism;
#                                    CMAKE_ARGS="-D..." adds options to every build's configure step,
#                                    e.g. -DTAVRO_UNITY_BUILD=OFF -DTAVRO_PRECOMPILED_HEADERS=OFF)
# The builds need no compiler cache: unity batches and the shared precompiled headers keep a clean
# build short (cmake/BuildSpeed.cmake). The sanitizer builds make only the programs their tests run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build_root=${BUILD_ROOT:-$root/build}
jobs=${JOBS:-$(nproc)}
read -r -a cmake_args <<<"${CMAKE_ARGS:-}"

scripts/install-deps.sh

summary=()
timings=()
total_pass=0
total_fail=0
phase_start=$SECONDS
phase_done() {  # name: records the time since the previous phase ended
  timings+=("$(printf '%-8s %4ds' "$1" $((SECONDS - phase_start)))")
  phase_start=$SECONDS
}
run_check() {  # name command...: one check of the tree, counted as one test
  local name=$1; shift
  if "$@"; then
    total_pass=$((total_pass + 1))
    summary+=("$name: passed")
  else
    total_fail=$((total_fail + 1))
    summary+=("$name: FAILED")
  fi
}
run_suite() {  # name build-dir ctest-args...
  local name=$1 dir=$2; shift 2
  local log="$dir/ctest-$name.log"
  set +e
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300 "$@" 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  set -e
  local line
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1 || true)
  if [ -n "$line" ]; then
    local failed total
    failed=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")
    total=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$line")
    total_pass=$((total_pass + total - failed))
    total_fail=$((total_fail + failed))
    summary+=("$name: $((total - failed)) passed, $failed failed")
  elif [ "$rc" -ne 0 ]; then
    total_fail=$((total_fail + 1))
    summary+=("$name: ctest failed (exit $rc)")
  fi
  return 0
}

phase_done setup

echo "== checks (formatting, layer rules)"
run_check format scripts/check-format.sh
run_check layers-self-test python3 tests/architecture/check_layers.py --self-test
run_check layers python3 tests/architecture/check_layers.py
phase_done checks

echo "== release build"
cmake -S . -B "$build_root/release" -G Ninja -DCMAKE_BUILD_TYPE=Release "${cmake_args[@]}" >/dev/null
cmake --build "$build_root/release" -j "$jobs"
# The checks ran above; CTest has them too (label "checks") for a build directory of one's own.
run_suite release "$build_root/release" -LE '^checks$'
phase_done release

echo "== Asan build (tests labelled sanitize or asan: the SDK, engine core, physics and UI, the game folders)"
cmake -S . -B "$build_root/asan" -G Ninja -DCMAKE_BUILD_TYPE=Asan -DTAVRO_BUILD_BENCHMARKS=OFF "${cmake_args[@]}" >/dev/null
cmake --build "$build_root/asan" -j "$jobs" --target asan_tests
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  run_suite asan "$build_root/asan" -L '^(sanitize|asan)$'
phase_done asan

echo "== Tsan build (tests labelled sanitize)"
cmake -S . -B "$build_root/tsan" -G Ninja -DCMAKE_BUILD_TYPE=Tsan -DTAVRO_BUILD_BENCHMARKS=OFF "${cmake_args[@]}" >/dev/null
cmake --build "$build_root/tsan" -j "$jobs" --target tsan_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" run_suite tsan "$build_root/tsan" -L '^sanitize$'
phase_done tsan

echo "== fuzz build (clang-14, ASan+UBSan, libFuzzer) and each harness's check"
set +e
FUZZ_BUILD="$build_root/fuzz" JOBS="$jobs" scripts/fuzz.sh --check 2>&1 | tee "$build_root/fuzz-check.log"
set -e
fuzz_passed=$(grep -cE '^fuzz [A-Za-z]+: passed' "$build_root/fuzz-check.log" || true)
fuzz_failed=$(grep -cE '^fuzz [A-Za-z]+: (FAILED|a stored input fails)' "$build_root/fuzz-check.log" || true)
fuzz_expected=$(scripts/fuzz.sh --list | wc -l)
if [ $((fuzz_passed + fuzz_failed)) -ne "$fuzz_expected" ]; then
  # The build failed, or a harness ended without a verdict line.
  fuzz_failed=$((fuzz_expected - fuzz_passed))
fi
total_pass=$((total_pass + fuzz_passed))
total_fail=$((total_fail + fuzz_failed))
summary+=("fuzz: $fuzz_passed passed, $fuzz_failed failed")
phase_done fuzz

echo
echo "== summary"
for s in "${summary[@]}"; do echo "  $s"; done
echo "tests: $total_pass passed, $total_fail failed"
echo "== time per phase"
for t in "${timings[@]}"; do echo "  $t"; done
[ "$total_fail" -eq 0 ]
