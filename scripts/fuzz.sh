#!/usr/bin/env bash
# Builds the libFuzzer harnesses of tests/fuzz (clang-14, ASan+UBSan) and runs them.
#
#   scripts/fuzz.sh NAME MINUTES     runs one harness for that long (NAME "all": every harness, up to
#                                    JOBS at once), keeping what it finds in <build>/corpus/NAME
#   scripts/fuzz.sh --check [NAME]   the test command's fuzz phase: every stored crash input and seed
#                                    of each harness once, then a short fixed, seeded budget from an
#                                    empty working corpus, so a red run is repeatable (the test command
#                                    runs it in its Asan tree, where the harnesses are built with the
#                                    ASan tests: FUZZ_BUILD=build/asan CMAKE_ARGS=-DTAVRO_BUILD_TESTS=ON)
#   scripts/fuzz.sh --coverage NAME  line coverage of the harness's parser sources reached by its
#                                    seeds and the corpus of its long runs (a coverage build beside)
#   scripts/fuzz.sh --list           the harness names
#
# Environment: FUZZ_BUILD=dir (default build/fuzz), JOBS=n harnesses at once (default: the cores, at
# most 6), BUILD_JOBS=n compile jobs (default JOBS), CMAKE_ARGS="-D..." (added to the configure
# step), FUZZ_SEED=n (default 1).
# A crash leaves its input in <build>/artifacts/NAME/; once the fault is fixed, copy the input to
# tests/fuzz/crashes/NAME/ under a name that says what it broke: every later check replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${FUZZ_BUILD:-$root/build/fuzz}
cores=$(nproc)
jobs=${JOBS:-$((cores < 6 ? cores : 6))}
build_jobs=${BUILD_JOBS:-$jobs}
seed=${FUZZ_SEED:-1}
read -r -a cmake_args <<<"${CMAKE_ARGS:-}"

# Executions of each harness in the check: about ten seconds each on one core of the CI machine.
declare -A check_runs=(
  [InputScript]=200000 [ServicesJson]=80000 [ConfigAnswer]=50000 [BatchAnswer]=80000
  [GameRecords]=40000 [DesignSheets]=20000 [DataPool]=4000 [UnsentMessages]=20000
  [ConversionData]=8000 [Animator]=10000 [Particles]=5000 [Tileset]=4000 [Prefab]=4000 [TiledMap]=1200
)

# The sources of each harness's parser, for --coverage.
declare -A parser_sources=(
  [InputScript]="app/InputScript.cpp"
  [TiledMap]="engine/res/TiledLevel.cpp engine/res/TiledMapReader.cpp"
  [Tileset]="engine/res/TiledLevel.cpp"
  [Prefab]="engine/res/Prefab.cpp engine/res/Instantiate.cpp engine/res/TreeBuilder.cpp engine/res/FieldTraits.cpp"
  [Animator]="engine/anim/AnimatorController.cpp"
  [Particles]="engine/render/ParticleDefinition.cpp"
  [DesignSheets]="game/data/DesignSheets.cpp"
  [GameRecords]="game/data/GameRecords.cpp game/data/RecordJson.cpp game/data/LeaderBoardData.cpp"
  [DataPool]="sdk/core/Data/ZDataPool.cpp sdk/core/Data/ZFile.cpp sdk/core/Data/JsonUtil.cpp"
  [UnsentMessages]="sdk/analytics/LogSendService.cpp sdk/analytics/BaseZorvinLog.cpp"
  [ConfigAnswer]="sdk/config/ConfigResponse.cpp sdk/config/ZorvinConfig.cpp"
  [BatchAnswer]="sdk/analytics/LogWrappers.cpp"
  [ServicesJson]="services/ServiceSettings.cpp"
  [ConversionData]="integrations/attribution/ZorvinAppsFlyerAndAdjust.cpp"
)

names() {
  local f
  for f in tests/fuzz/*Fuzz.cpp; do
    f=${f##*/}
    echo "${f%Fuzz.cpp}"
  done
}

usage() {
  sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
}

build_harnesses() {  # the build's output goes to <build>/build.log, shown when it fails
  mkdir -p "$build"
  if ! {
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Asan -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
      -DTAVRO_FUZZ=ON -DTAVRO_BUILD_TESTS=OFF -DTAVRO_BUILD_BENCHMARKS=OFF "${cmake_args[@]}" &&
      cmake --build "$build" -j "$build_jobs" --target fuzzers
  } >"$build/build.log" 2>&1; then
    grep -E -B2 -A8 'error|FAILED' "$build/build.log" | head -n 60
    echo "fuzz: the harnesses do not build (log $build/build.log)"
    return 1
  fi
}

# The harness's fixed options: its dictionary, a time-out per input and a memory ceiling.
options() {  # name
  local name=$1
  local o=(-timeout=20 -rss_limit_mb=2560 -print_final_stats=1)
  [ -f "tests/fuzz/dict/$name.dict" ] && o+=("-dict=tests/fuzz/dict/$name.dict")
  printf '%s\n' "${o[@]}"
}

# Runs every stored crash input and every seed once. Prints one line; fails on the first that breaks.
replay() {  # name log
  local name=$1 log=$2 inputs=()
  local f
  for f in tests/fuzz/crashes/"$name"/* tests/fuzz/corpus/"$name"/*; do
    [ -f "$f" ] && inputs+=("$f")
  done
  [ ${#inputs[@]} -eq 0 ] && return 0
  mapfile -t opts < <(options "$name")
  if ! "$build/fuzz/fuzz_$name" "${opts[@]}" -runs=1 "${inputs[@]}" >"$log" 2>&1; then
    echo "fuzz $name: a stored input fails (see $log)"
    return 1
  fi
}

check_one() {  # name runs: replay, then the fixed budget from an empty corpus
  local name=$1 runs=$2
  local work="$build/check/$name" log="$build/check/$name.log"
  rm -rf "$work" "$build/check/$name-artifacts"
  mkdir -p "$work" "$build/check/$name-artifacts"
  local start=$SECONDS
  replay "$name" "$build/check/$name-replay.log" || return 1
  mapfile -t opts < <(options "$name")
  if ! "$build/fuzz/fuzz_$name" "${opts[@]}" -seed="$seed" -runs="$runs" \
    -artifact_prefix="$build/check/$name-artifacts/" "$work" "tests/fuzz/corpus/$name" >"$log" 2>&1; then
    echo "fuzz $name: FAILED after $((SECONDS - start))s, input in $build/check/$name-artifacts/ (log $log)"
    grep -m 3 -E 'ERROR|SUMMARY|what\(\)|^fuzz:|services.json:|lost|not|differs' "$log" | sed 's/^/    /' || true
    return 1
  fi
  local cov
  cov=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1 | grep -oE 'cov: [0-9]+ ft: [0-9]+' || true)
  echo "fuzz $name: passed ($runs runs, $cov, $((SECONDS - start))s)"
}

run_long() {  # name minutes
  local name=$1 minutes=$2
  local work="$build/corpus/$name" artifacts="$build/artifacts/$name" log="$build/long/$name.log"
  mkdir -p "$work" "$artifacts" "$build/long"
  mapfile -t opts < <(options "$name")
  echo "fuzz $name: $minutes min, corpus $work, log $log"
  set +e
  "$build/fuzz/fuzz_$name" "${opts[@]}" -max_total_time=$((minutes * 60)) -print_pcs=0 \
    -artifact_prefix="$artifacts/" "$work" "tests/fuzz/corpus/$name" >"$log" 2>&1
  local rc=$?
  set -e
  local last execs crashes
  last=$(grep -E '^#[0-9]+[[:space:]]' "$log" | tail -n 1 || true)
  execs=$(grep -E '^stat::number_of_executed_units' "$log" | grep -oE '[0-9]+$' || echo "?")
  crashes=$(find "$artifacts" -type f | wc -l)
  echo "fuzz $name: exit $rc, $execs executions, last: ${last:-none}, inputs in $artifacts: $crashes"
  return $rc
}

coverage() {  # name: every input of the seeds and the long runs' corpus once, then llvm-cov's report
  local name=$1 cov="$build-coverage"
  local saved=$build
  build=$cov
  cmake_args+=(-DTAVRO_FUZZ_COVERAGE=ON)
  # Source coverage and ASan do not mix: a build of its own, Release (the coverage flags set -O1).
  mkdir -p "$cov"
  if ! {
    cmake -S . -B "$cov" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang-14 \
      -DCMAKE_CXX_COMPILER=clang++-14 -DTAVRO_FUZZ=ON -DTAVRO_BUILD_TESTS=OFF -DTAVRO_BUILD_BENCHMARKS=OFF \
      "${cmake_args[@]}" && cmake --build "$cov" -j "$build_jobs" --target "fuzz_$name"
  } >"$cov/build.log" 2>&1; then
    echo "fuzz: the coverage build failed (log $cov/build.log)"
    return 1
  fi
  build=$saved
  local profiles="$cov/profiles/$name"
  rm -rf "$profiles"
  mkdir -p "$profiles"
  local dirs=("tests/fuzz/corpus/$name")
  [ -d "$build/corpus/$name" ] && dirs+=("$build/corpus/$name")
  [ -d "tests/fuzz/crashes/$name" ] && dirs+=("tests/fuzz/crashes/$name")
  LLVM_PROFILE_FILE="$profiles/%p.profraw" "$cov/fuzz/fuzz_$name" -runs=0 "${dirs[@]}" >"$profiles/run.log" 2>&1 || true
  llvm-profdata-14 merge -sparse "$profiles"/*.profraw -o "$profiles/merged.profdata"
  read -r -a sources <<<"${parser_sources[$name]}"
  local inputs
  inputs=$(find "${dirs[@]}" -type f | wc -l)
  echo "fuzz $name: line coverage of its parser over $inputs inputs (${dirs[*]})"
  llvm-cov-14 report "$cov/fuzz/fuzz_$name" -instr-profile="$profiles/merged.profdata" "${sources[@]}" |
    awk '/\.cpp / || /^TOTAL/ {print "  " $1 ": " $8 " lines, " $9 " missed, " $10 " covered"}'
}

[ $# -ge 1 ] || usage
case "$1" in
  --coverage)
    [ $# -eq 2 ] || usage
    coverage "$2"
    exit $?
    ;;
  --list) names; exit 0 ;;
  --check)
    build_harnesses
    mkdir -p "$build/check"
    if [ $# -ge 2 ]; then selected=("$2"); else mapfile -t selected < <(names); fi
    export -f check_one replay options
    export build seed
    status=0
    for n in "${selected[@]}"; do echo "$n ${check_runs[$n]:-2000}"; done |
      xargs -P "$jobs" -L 1 bash -c 'check_one "$0" "$1"' || status=1
    exit $status
    ;;
  -h | --help) usage ;;
esac

[ $# -eq 2 ] || usage
name=$1
minutes=$2
[[ "$minutes" =~ ^[0-9]+$ ]] || { echo "fuzz.sh: MINUTES must be a whole number, got '$minutes'" >&2; exit 2; }
build_harnesses
if [ "$name" = all ]; then
  mapfile -t selected < <(names)
  export -f run_long options
  export build
  printf '%s\n' "${selected[@]}" | xargs -P "$jobs" -I{} bash -c 'run_long "$0" "$1"' {} "$minutes" || exit 1
else
  names | grep -qx "$name" || { echo "fuzz.sh: no harness '$name' (one of: $(names | tr '\n' ' '))" >&2; exit 2; }
  run_long "$name" "$minutes"
fi
