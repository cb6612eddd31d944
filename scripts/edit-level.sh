#!/usr/bin/env bash
# Opens level N in Tiled with its tiles visible. A map names its tile set image "tiles_editor.png"
# beside itself; the image is made by the art build, so this builds it, copies it next to the maps
# (assets/levels/tiles_editor.png, ignored by git), opens the map in Tiled and removes the copy when
# Tiled closes. Without Tiled it prints how to open the map and leaves the copy in place.
# Usage: scripts/edit-level.sh N [--build DIR]     (DIR: a configured build folder, default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
usage() { echo "usage: scripts/edit-level.sh N [--build DIR]" >&2; exit 2; }
[ $# -ge 1 ] || usage
level=$1; shift
build=$root/build/release
while [ $# -gt 0 ]; do
  case $1 in
    --build) [ $# -ge 2 ] || usage; build=$2; shift ;;
    *) usage ;;
  esac
  shift
done
[[ $level =~ ^[0-9]+$ ]] || { echo "edit-level: the level is a number (0..79), got '$level'" >&2; exit 2; }
map=assets/levels/Level$level.tmj
[ -f "$map" ] || { echo "edit-level: no map $map" >&2; exit 1; }
[ -f "$build/CMakeCache.txt" ] || {
  echo "edit-level: $build is not a configured build folder (configure it first:" >&2
  echo "  cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=Release)" >&2
  exit 1
}
echo "edit-level: building the tile atlas in $build"
cmake --build "$build" --target assets_art -j4 >/dev/null
image=$build/assets/atlas/tiles_editor.png
[ -f "$image" ] || { echo "edit-level: the art build made no $image" >&2; exit 1; }
copy=assets/levels/tiles_editor.png
cp "$image" "$copy"
sketch=assets/levels/sketches/Level$level.txt
if [ -f "$sketch" ]; then
  echo "edit-level: $map is made from $sketch; change the sketch and convert it" \
       "(tools/levelsketch/levelsketch.py $sketch): changes saved in Tiled are overwritten"
fi
if command -v tiled >/dev/null; then
  trap 'rm -f "$root/$copy"' EXIT
  tiled "$map"
else
  echo "edit-level: Tiled is not installed. The tile image is in place; open the map with"
  echo "  tiled $root/$map"
  echo "and remove the image afterwards (the game draws the map's tiles from it while it is there):"
  echo "  rm $root/$copy"
fi
