#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it: in a window when there is a display,
# otherwise a headless demo whose dump and log show what happened.
# Usage: scripts/play.sh [tavro flags...]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${BUILD_DIR:-$root/build/release}

scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target tavro collector

data=${TAVRO_DATA_DIR:-$root/out/data}
mkdir -p "$data" "$root/out"

# Without a configured endpoint, a local collector receives the analytics (when the build has it).
collector_pid=""
if [ -z "${TAVRO_ANALYTICS_URL:-}" ] && [ -x "$build/bin/collector" ]; then
  "$build/bin/collector" serve --port 18080 --db "$root/out/collector.db" >"$root/out/collector.log" 2>&1 &
  collector_pid=$!
  trap '[ -n "$collector_pid" ] && kill "$collector_pid" 2>/dev/null || true' EXIT
  export TAVRO_ANALYTICS_URL=http://127.0.0.1:18080
  export TAVRO_CONFIG_URL=http://127.0.0.1:18080
fi

# Play starts at the first scene, as a player does: the menu, the level map, then a level.
# LEVEL=N starts in level N instead.
start=()
[ -n "${LEVEL:-}" ] && start=(--level "$LEVEL")
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  "$build/bin/tavro" --data-dir "$data" "${start[@]}" "$@"
else
  if [ -n "${LEVEL:-}" ]; then
    script="docs/samples/Level$LEVEL.input"
  else
    script="docs/samples/MenuToLevel0.input"
  fi
  echo "No display: the headless demo plays $script."
  "$build/bin/tavro" --headless --data-dir "$data" "${start[@]}" --input "$script" \
    --dump "$root/out/demo-dump.json" --screenshot "$root/out/demo-last-frame.png" "$@"
  python3 - "$root/out/demo-dump.json" <<'PY' || true
import json, sys
d = json.load(open(sys.argv[1]))
finished = any(e["name"].endswith("OnFinishGame") for e in d["events"])
coins = (d.get("gameData") or {}).get("coin")
print(f"{d['scene']}: {d['frame']} frames, {d['time']:.1f} s simulated, "
      f"{'finished at the castle' if finished else 'not finished'}, coins {coins}; "
      f"dump out/demo-dump.json, last frame out/demo-last-frame.png")
PY
fi
if [ -n "$collector_pid" ] && [ -x "$build/bin/collector" ]; then
  "$build/bin/collector" show --db "$root/out/collector.db" | tail -n 20 || true
fi
