#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it: in a window when there is a display,
# otherwise a headless demo whose dump and log show what happened.
# Usage: scripts/play.sh [tavro flags...]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${BUILD_DIR:-$root/build/release}

mkdir -p "$root/out"
build_log="$root/out/build.log"
# One line per phase; the compiler's lines go to out/build.log and are shown only when the build fails.
echo "[1/3] dependencies"
scripts/install-deps.sh
echo "[2/3] building tavro and the collector (log: out/build.log)"
build_failed() {
  printf '\nThe build failed; the last lines of out/build.log:\n' >&2
  tail -n 40 "$build_log" >&2
  exit 1
}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >"$build_log" 2>&1 || build_failed
if [ -t 1 ]; then
  # A progress line that rewrites itself: [done/total].
  cmake --build "$build" -j "$(nproc)" --target tavro collector 2>&1 | tee -a "$build_log" |
    awk '/^\[[0-9]+\/[0-9]+\]/ { printf "\r      %s", $1; fflush() } END { printf "\r\033[K" }' ||
    build_failed
else
  cmake --build "$build" -j "$(nproc)" --target tavro collector >>"$build_log" 2>&1 || build_failed
fi

# The data directory is out/play (it was out/data, which doubled the name: out/data/data/Sdk); an
# existing out/data is moved there once, with everything in it.
data=${TAVRO_DATA_DIR:-$root/out/play}
if [ -z "${TAVRO_DATA_DIR:-}" ] && [ -d "$root/out/data" ] && [ ! -e "$data" ]; then
  mv "$root/out/data" "$data"
fi
mkdir -p "$data"

# The game runs as a child; SIGINT, SIGTERM or SIGHUP to this script is passed on as SIGTERM (once:
# a second signal would end the game at once), so it quits as a quit does and none is left running.
game_pid=""
forward() {
  [ -n "$game_pid" ] && kill -s "$1" "$game_pid" 2>/dev/null || true
}
trap 'forward TERM' INT
trap 'forward TERM' TERM
trap 'forward TERM' HUP
run_game() {
  "$@" &
  game_pid=$!
  local status=0
  # A forwarded signal interrupts wait; wait again until the game is gone.
  while kill -0 "$game_pid" 2>/dev/null; do
    wait "$game_pid" && status=0 || status=$?
  done
  game_pid=""
  return "$status"
}

# Without a configured endpoint, a local collector receives the analytics (when the build has it).
collector_pid=""
if [ -z "${TAVRO_ANALYTICS_URL:-}" ] && [ -x "$build/bin/collector" ]; then
  "$build/bin/collector" serve --port 18080 --db "$root/out/collector.db" >"$root/out/collector.log" 2>&1 &
  collector_pid=$!
  trap '[ -n "$collector_pid" ] && kill "$collector_pid" 2>/dev/null; forward TERM' EXIT
  export TAVRO_ANALYTICS_URL=http://127.0.0.1:18080
  export TAVRO_CONFIG_URL=http://127.0.0.1:18080
fi

# Play starts at the first scene, as a player does: the menu, the level map, then a level.
# LEVEL=N starts in level N instead.
start=()
[ -n "${LEVEL:-}" ] && start=(--level "$LEVEL")
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "[3/3] playing (the log: ${data#"$root"/}/logs/tavro.log)"
  run_game "$build/bin/tavro" --data-dir "$data" "${start[@]}" --dump "$root/out/last-run.json" "$@" || true
else
  if [ -n "${LEVEL:-}" ]; then
    script="docs/samples/Level$LEVEL.input"
  else
    script="docs/samples/MenuToLevel0.input"
  fi
  echo "[3/3] no display: the headless demo plays $script (the log: ${data#"$root"/}/logs/tavro.log)"
  run_game "$build/bin/tavro" --headless --data-dir "$data" "${start[@]}" --input "$script" \
    --dump "$root/out/last-run.json" --screenshot "$root/out/demo-last-frame.png" "$@" || true
fi

# The analytics the local collector received go to a file; the run's summary is the last thing shown.
if [ -n "$collector_pid" ] && [ -x "$build/bin/collector" ]; then
  "$build/bin/collector" show --db "$root/out/collector.db" >"$root/out/analytics.txt" 2>&1 || true
  echo "analytics: $(grep -c . "$root/out/analytics.txt" || true) lines from the local collector in out/analytics.txt"
fi
[ -f "$root/out/last-run.json" ] || exit 0
python3 - "$root/out/last-run.json" <<'PY' || true
import json, sys
d = json.load(open(sys.argv[1]))
events = d.get("events") or []
finished = any(e["name"].endswith("OnFinishGame") for e in events)
# Coins picked up in this run's levels (each OnCoinChanged carries the change), not the wallet.
coins = sum(a for e in events if e["name"] == "OnCoinChanged" for a in e.get("args", [])[:1] if isinstance(a, (int, float)))
print(f"level: {d['scene']}   time: {d['time']:.1f} s   "
      f"{'finished at the castle' if finished else 'not finished'}   coins collected: {coins:g}")
print("dump: out/last-run.json")
PY
