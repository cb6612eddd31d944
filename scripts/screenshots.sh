#!/usr/bin/env bash
# Renders the screenshots the level and enemy reviews look at: each shot is a frame of a level's
# stored script (docs/samples/Level<N>.input) played headless, with the consent and the controls
# tutorial already settled in the stored settings so that neither covers the level. Shots go to
# <build>/screenshots/<name>.png.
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
  "garden-plant-cactus-crab 3 6: an eating plant, a cactus and a crab"
  "garden-flyer 3 15: a flyer over the gap"
  "garden-pipe-plants 3 18: pipe plants risen out of their pipes"
  "garden-cannons 3 57: cannons firing their balls"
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
  "scorpion-two 23 50: the second scorpion in its burrow, with its bar"
  "theme-beach 24 40: a beach with pools and a crab"
  "bat-two 13 85: the second bat over the keep's roof"
)

# The data folder of a shot: the consent answered and the controls tutorial confirmed in the stored
# settings (so neither covers the level), and an ad stand-in that never fills (answering the consent
# starts the ads, whose banner and offers would change what the stored script meets). The level then
# plays exactly as the replay does, only without the dialog and the overlay over it.
prepare_data() {  # folder
  mkdir -p "$1"
  python3 - "$1/settings.db" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID")
db.executemany("INSERT OR REPLACE INTO settings VALUES (?, 2, ?)", [
    ("services_consent_answer", "consent"),
    ("services_consent_purposes", "device_storage,personalised_ads,ad_measurement,game_improvement"),
    ("TutorialServices.Verify", "0|1|2|3|4|")])
db.commit()
PY
  printf '%s\n' '{"ads": {"rewarded": {"fill_rate": 0}, "interstitial": {"fill_rate": 0}, "banner": {"fill_rate": 0}}}' \
    >"$1/services.json"
}

failed=0
for shot in "${shots[@]}"; do
  read -r name level seconds <<<"${shot%%:*}"
  if [ ${#names[@]} -gt 0 ] && [[ ! " ${names[*]} " =~ " $name " ]]; then continue; fi
  [ -f "docs/samples/Level$level.input" ] || { echo "screenshots: $name: no docs/samples/Level$level.input" >&2; failed=1; continue; }
  rm -rf "$work/data"
  prepare_data "$work/data"
  if "$bin" --headless --seed 1 --data-dir "$work/data" --level "$level" --input "docs/samples/Level$level.input" --seconds "$seconds" \
    --screenshot "$out/$name.png" >"$work/$name.log" 2>&1 && [ -s "$out/$name.png" ]; then
    echo "  $out/$name.png:${shot#*:}"
  else
    echo "screenshots: $name failed:" >&2
    grep -v '^warning:' "$work/$name.log" | tail -n 5 >&2
    failed=1
  fi
done
exit $failed
