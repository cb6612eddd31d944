#!/usr/bin/env bash
# Plays every level replay (docs/samples/Level<N>.input), the player-run sample and the engine's test
# scene headless, and compares each dump byte for byte with the stored set in tests/dumps/.
# A change that must not alter behaviour (a refactor) leaves every dump the same; a change that does
# (a fix) rewrites the stored set with --update and explains each difference in its commit.
# Usage: scripts/replay-dumps.sh [--update] [--build DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$root/build/release
update=0
while [ $# -gt 0 ]; do
  case $1 in
    --update) update=1 ;;
    --build) build=$2; shift ;;
    *) echo "usage: scripts/replay-dumps.sh [--update] [--build DIR]" >&2; exit 2 ;;
  esac
  shift
done
bin=$build/bin/tavro
[ -x "$bin" ] || { echo "replay-dumps: no program at $bin (build it first)" >&2; exit 2; }
stored=$root/tests/dumps
mkdir -p "$stored"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# No SDK endpoint: the dumps of two runs with the same script and seed are the same, but for the
# sections listed here, which show SDK worker threads as they happen to be when the dump is written;
# they are left out of the comparison until the start-up reaches its outcome deterministically.
unset TAVRO_ANALYTICS_URL TAVRO_CONFIG_URL
volatile_sections=${VOLATILE_SECTIONS-}

# The dump as compared: byte for byte, without the volatile sections.
comparable() {  # dump-file
  if [ -z "$volatile_sections" ]; then cat "$1"; return; fi
  python3 - "$1" $volatile_sections <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
for s in sys.argv[2:]:
    d.pop(s, None)
sys.stdout.write(json.dumps(d, indent=1))
PY
}

run() {  # name tavro-args...
  local name=$1; shift
  local data=$work/data-$name
  mkdir -p "$data"
  if ! "$bin" --headless --seed 1 --data-dir "$data" --dump "$work/$name.json" "$@" >"$work/$name.log" 2>&1; then
    echo "  $name: the run failed (log follows)"; sed 's/^/    /' "$work/$name.log" | tail -n 20
    return 1
  fi
}

names=()
failed=0
for input in docs/samples/Level*.input; do
  n=$(basename "$input" .input); n=${n#Level}
  names+=("Level$n")
  run "Level$n" --level "$n" --input "$input" || failed=1
done
names+=(player-run)
run player-run --map tests/game/controller/maps/run.tmj --input docs/samples/player-run.input || failed=1
names+=(EngineTest)
run EngineTest --scene EngineTest --seconds 5 || failed=1

same=0
differ=0
for name in "${names[@]}"; do
  [ -f "$work/$name.json" ] || continue
  if [ "$update" -eq 1 ]; then
    cp "$work/$name.json" "$stored/$name.json"
    echo "  $name: stored"
  elif [ ! -f "$stored/$name.json" ]; then
    echo "  $name: no stored dump (run with --update to store it)"; differ=$((differ + 1))
  elif cmp -s <(comparable "$work/$name.json") <(comparable "$stored/$name.json"); then
    echo "  $name: same"; same=$((same + 1))
  else
    differ=$((differ + 1))
    echo "  $name: differs"
    diff <(comparable "$stored/$name.json") <(comparable "$work/$name.json") | head -n 40 | sed 's/^/    /' || true
  fi
done
[ "$update" -eq 1 ] && exit $failed
echo "replay dumps: $same same, $differ different"
[ "$failed" -eq 0 ] && [ "$differ" -eq 0 ]
