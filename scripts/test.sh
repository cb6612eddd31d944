#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the release build's whole suite,
# then the memory-sensitive tests under ASan+UBSan and the threaded ones under TSan.
# Usage: scripts/test.sh            (BUILD_ROOT=dir to build elsewhere; JOBS=n to limit parallelism)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build_root=${BUILD_ROOT:-$root/build}
jobs=${JOBS:-$(nproc)}

scripts/install-deps.sh

summary=()
total_pass=0
total_fail=0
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

echo "== release build"
cmake -S . -B "$build_root/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build_root/release" -j "$jobs"
run_suite release "$build_root/release"

echo "== Asan build (tests labelled sanitize or asan)"
cmake -S . -B "$build_root/asan" -G Ninja -DCMAKE_BUILD_TYPE=Asan -DTAVRO_BUILD_APP=OFF -DTAVRO_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build_root/asan" -j "$jobs" --target asan_tests
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  run_suite asan "$build_root/asan" -L '^(sanitize|asan)$'

echo "== Tsan build (tests labelled sanitize)"
cmake -S . -B "$build_root/tsan" -G Ninja -DCMAKE_BUILD_TYPE=Tsan -DTAVRO_BUILD_APP=OFF -DTAVRO_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build_root/tsan" -j "$jobs" --target tsan_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" run_suite tsan "$build_root/tsan" -L '^sanitize$'

echo
echo "== summary"
for s in "${summary[@]}"; do echo "  $s"; done
echo "tests: $total_pass passed, $total_fail failed"
[ "$total_fail" -eq 0 ]
