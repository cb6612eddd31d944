#!/usr/bin/env bash
# Renders the screenshots the level and enemy reviews look at: each shot is a frame of a level's
# stored script (docs/samples/Level<N>.input) played headless, with the consent dialog answered first
# so that it does not cover the level. Shots go to <build>/screenshots/<name>.png.
#
#   scripts/screenshots.sh [--build DIR] [--out DIR] [NAME ...]   (no NAME: every shot below)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/release
out=
names=()
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    -h|--help) sed -n 2,7p "$0"; exit 0 ;;
    -*) echo "usage: scripts/screenshots.sh [--build DIR] [--out DIR] [NAME ...]" >&2; exit 2 ;;
    *) names+=("$1"); shift ;;
  esac
done
bin=$build/bin/tavro
[ -x "$bin" ] || { echo "screenshots: no program at $bin (build it first)" >&2; exit 2; }
out=${out:-$build/screenshots}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name level seconds: what the frame shows
shots=(
  "garden-plant-cactus-crab 3 7: an eating plant, a cactus and a crab"
  "garden-flyer 3 14: a flyer over the gap"
  "garden-pipe-plants 3 16: pipe plants risen out of their pipes"
  "garden-cannons 3 30: cannons firing their balls"
  "woods-tracers 4 40: a tracer homing in"
  "bat-shot-hit 4 55.2: a paid shot hits the bat (bar 500/600)"
  "bat-volley 4 62: the bat's volley after a hit"
  "bat-low 4 88.2: the bat at 200/600"
  "scorpion-claw 5 26: the scorpion's claw at the player"
  "scorpion-shots 5 30: the scorpion's shots (bar 300/500)"
  "theme-grassland 1 10: grassland"
  "theme-castle 2 32: a castle hall with a fire bar"
  "theme-castle-flooded 2 16: the flooded hall"
  "theme-underground 23 10: a cave with a tracer"
  "scorpion-two 23 50: the second scorpion in its burrow (bar 100/600)"
)

# The level's script, with the consent dialog answered and the controls tutorial confirmed first.
prepare() {  # level -> script path
  python3 - "docs/samples/Level$1.input" >"$work/Level$1.input" <<'PY'
import re, sys
events = [(0.30, 0, "0.30s click ConsentDialog/Panel/Main/Consent")]
# A tutorial step may open at any time of the run; a click with none open only warns.
events += [(1.6 + 0.5 * k, 0, f"{1.6 + 0.5 * k:.2f}s click Canvas/[Tutorial]/Confirm") for k in range(400)]
for line in open(sys.argv[1]):
    m = re.match(r"\s*([0-9.]+)(s?)\s", line)  # seconds, or a frame number (frame / 60 s)
    if m:
        events.append((float(m.group(1)) / (1 if m.group(2) else 60), 1, line.rstrip("\n")))
events.sort(key=lambda e: (e[0], e[1]))
print("\n".join(e[2] for e in events))
PY
  echo "$work/Level$1.input"
}

failed=0
for shot in "${shots[@]}"; do
  read -r name level seconds <<<"${shot%%:*}"
  if [ ${#names[@]} -gt 0 ] && [[ ! " ${names[*]} " =~ " $name " ]]; then continue; fi
  [ -f "docs/samples/Level$level.input" ] || { echo "screenshots: $name: no docs/samples/Level$level.input" >&2; failed=1; continue; }
  script=$(prepare "$level")
  rm -rf "$work/data"
  if "$bin" --headless --seed 1 --data-dir "$work/data" --level "$level" --input "$script" --seconds "$seconds" \
    --screenshot "$out/$name.png" >"$work/$name.log" 2>&1 && [ -s "$out/$name.png" ]; then
    echo "  $out/$name.png:${shot#*:}"
  else
    echo "screenshots: $name failed:" >&2
    grep -v '^warning:' "$work/$name.log" | tail -n 5 >&2
    failed=1
  fi
done
exit $failed
