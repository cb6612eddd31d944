#!/usr/bin/env bash
# Installs what is missing, checks the tree (formatting, layer rules), builds everything and runs
# every test: the release build's whole suite, then the memory-sensitive tests and the game folders'
# tests under ASan+UBSan, the threaded ones (every test that starts a thread, or starts a program
# that does) under TSan, and the fuzz phase (every fuzz harness replays its stored crash inputs and
# seeds, then fuzzes for a short fixed, seeded budget: scripts/fuzz.sh). Three trees: release (gcc),
# Asan (clang-14: the ASan tests and the fuzz harnesses over the same objects), Tsan (gcc); the
# sanitizer trees copy the release tree's compiled assets. Ends with a summary and the time each
# phase took.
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
times_file=$(mktemp)
trap 'rm -f "$times_file"' EXIT
cpu_now=0
read_cpu() {  # cpu_now: the CPU time (user and system, s) of every program this script has waited for
  times >"$times_file"  # in this shell: a subshell would count only its own children
  cpu_now=$(awk 'function sec(t, m) { split(t, m, /[ms]/); return m[1] * 60 + m[2] }
                 NR == 2 { printf "%d", sec($1) + sec($2) }' "$times_file")
}
phase_start=$SECONDS
phase_cpu=0
phase_done() {  # name: records the time (and CPU time) since the previous phase ended
  read_cpu
  timings+=("$(printf '%-8s %4ds  (cpu %5ds)' "$1" $((SECONDS - phase_start)) $((cpu_now - phase_cpu)))")
  phase_start=$SECONDS
  phase_cpu=$cpu_now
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

# The sanitizer trees take the release tree's compiled atlases and sounds (TAVRO_ASSETS_FROM): the
# asset compilers are neither built with a sanitizer nor run under one.
assets_from=(-DTAVRO_ASSETS_FROM="$build_root/release")

# One clang-14 tree with ASan+UBSan and libFuzzer's coverage hooks holds both the ASan tests and the
# fuzz harnesses, so every library is compiled once for the two (scripts/fuzz.sh configures it alike).
echo "== Asan build (clang-14, ASan+UBSan: tests labelled sanitize or asan, and the fuzz harnesses)"
asan_dir="$build_root/asan"
fuzz_cmake_args=(-DTAVRO_BUILD_TESTS=ON "${assets_from[@]}" "${cmake_args[@]}")
cmake -S . -B "$asan_dir" -G Ninja -DCMAKE_BUILD_TYPE=Asan -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DTAVRO_FUZZ=ON -DTAVRO_BUILD_BENCHMARKS=OFF "${fuzz_cmake_args[@]}" >/dev/null
cmake --build "$asan_dir" -j "$jobs" --target asan_tests fuzzers
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  run_suite asan "$asan_dir" -L '^(sanitize|asan)$'
phase_done asan

# The threaded tests: the SDK's, the collector's, the asset compiler's, the fault soak, and the app
# tests with the program and the collector they start, all built with TSan. Reports go to files
# (tsan-report.<pid>): the programs the tests start may print nowhere a reader sees.
echo "== Tsan build (tests labelled sanitize or tsan, and the soak)"
tsan_dir="$build_root/tsan"
cmake -S . -B "$tsan_dir" -G Ninja -DCMAKE_BUILD_TYPE=Tsan -DTAVRO_BUILD_BENCHMARKS=OFF "${assets_from[@]}" \
  "${cmake_args[@]}" >/dev/null
cmake --build "$tsan_dir" -j "$jobs" --target tsan_tests
rm -f "$tsan_dir"/tsan-report.*
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/cmake/tsan.supp log_path=$tsan_dir/tsan-report" \
  run_suite tsan "$tsan_dir" -L '^(sanitize|tsan|soak)$'
for report in "$tsan_dir"/tsan-report.*; do
  [ -f "$report" ] || continue
  echo "-- $report"
  head -n 60 "$report"
done
phase_done tsan

echo "== fuzz: each harness's check (built in the Asan tree)"
set +e
FUZZ_BUILD="$asan_dir" JOBS="$jobs" CMAKE_ARGS="${fuzz_cmake_args[*]}" scripts/fuzz.sh --check 2>&1 |
  tee "$build_root/fuzz-check.log"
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
echo "== time per phase (wall clock; CPU time of all its programs, which a busy machine does not inflate)"
for t in "${timings[@]}"; do echo "  $t"; done
read_cpu
printf '  %-8s %4ds  (cpu %5ds, %s jobs)\n' total "$SECONDS" "$cpu_now" "$jobs"
[ "$total_fail" -eq 0 ]
