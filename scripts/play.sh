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
cmake --build "$build" -j "$(nproc)" --target tavro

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

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  "$build/bin/tavro" --data-dir "$data" "$@"
else
  echo "No display: running the headless demo (see out/demo-dump.json)."
  "$build/bin/tavro" --headless --data-dir "$data" --input docs/samples/demo.input \
    --dump "$root/out/demo-dump.json" "$@"
  python3 - "$root/out/demo-dump.json" <<'PY' || true
import json, sys
d = json.load(open(sys.argv[1]))
print(f"frame {d['frame']}, {d['time']:.2f} s simulated, scene {d['scene']}, "
      f"{len(d['objects'])} objects, {len(d['events'])} game events")
PY
fi
if [ -n "$collector_pid" ] && [ -x "$build/bin/collector" ]; then
  "$build/bin/collector" show --db "$root/out/collector.db" | tail -n 20 || true
fi
