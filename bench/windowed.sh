#!/usr/bin/env bash
# Windowed speed: plays a level of our game with its sample input script in a 1280x720 window under
# a private Xvfb, with SDL's software renderer and with the default renderer, and (when Debian's
# `supertux` package is installed) SuperTux's first level the same way, alternating the runs so that
# machine load falls on both games alike. Prints, per game and renderer, the median and spread of
# presented fps, worst frame time after load, CPU cores used (user + sys over wall time of the game
# process; the X server's share is shown apart) and peak resident memory, then the ratios, and exits
# 1 when a goal is missed:
#   - our presented fps >= 59.5 (60 with rounding) with each renderer,
#   - our CPU cores at most half of SuperTux's in the same sitting (when SuperTux ran),
#   - no frame of ours slower than 33 ms once the level has loaded, in any run,
#   - our peak resident memory at most 120 MB.
# Our game reports its own figures (--stats); SuperTux's presents are counted by a preloaded shim
# (bench/present-count.c, built into the work folder), from 5 s after its first frame.
# Older builds of ours without --stats are measured through the same shim, with the arrow key held
# by xdotool instead of the input script.
#
# Usage: bench/windowed.sh [--build DIR] [--seconds N] [--runs R] [--level L] [--renderers "software default"]
#                          [--no-supertux] [--keep DIR]
# Needs: Xvfb, /usr/bin/time, gcc; for SuperTux: supertux, xdotool, python3.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$root/build/release
seconds=20
runs=5
level=1
renderers="software default"
supertux=1
keep=""
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$2; shift ;;
    --seconds) seconds=$2; shift ;;
    --runs) runs=$2; shift ;;
    --level) level=$2; shift ;;
    --renderers) renderers=$2; shift ;;
    --no-supertux) supertux=0 ;;
    --keep) keep=$2; shift ;;
    -h|--help) sed -n '2,22p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "windowed.sh: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
  shift
done
case $seconds in ''|*[!0-9]*) echo "windowed.sh: --seconds expects whole seconds, got '$seconds'" >&2; exit 2 ;; esac
case $runs in ''|*[!0-9]*|0) echo "windowed.sh: --runs expects a positive count, got '$runs'" >&2; exit 2 ;; esac
for r in $renderers; do
  case $r in software|default) ;; *) echo "windowed.sh: unknown renderer '$r' (software or default)" >&2; exit 2 ;; esac
done

bin=$build/bin/tavro
[ -x "$bin" ] || { echo "windowed.sh: no program at $bin (build it first)" >&2; exit 2; }
script=$root/docs/samples/Level$level.input
[ -f "$script" ] || { echo "windowed.sh: no sample script $script for level $level" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "windowed.sh: Xvfb is not installed (apt-get install xvfb)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "windowed.sh: /usr/bin/time is not installed (apt-get install time)" >&2; exit 2; }
command -v gcc >/dev/null || { echo "windowed.sh: gcc is needed to build the present counter" >&2; exit 2; }

stx_bin=/usr/games/supertux2
stx_level=/usr/share/games/supertux2/levels/world1/welcome_antarctica.stl
if [ $supertux = 1 ]; then
  if [ ! -x $stx_bin ] || [ ! -f $stx_level ]; then
    echo "windowed.sh: SuperTux is not installed (apt-get install supertux): measuring our game alone"
    supertux=0
  elif ! command -v xdotool >/dev/null || ! command -v python3 >/dev/null; then
    echo "windowed.sh: SuperTux needs xdotool and python3 to play its level: measuring our game alone"
    supertux=0
  fi
fi

work=${keep:-$(mktemp -d)}
mkdir -p "$work"
xpid=""
cleanup() {
  if [ -n "$xpid" ]; then kill "$xpid" 2>/dev/null || true; wait "$xpid" 2>/dev/null || true; fi
  [ -n "$keep" ] || rm -rf "$work"
}
trap cleanup EXIT

gcc -shared -fPIC -O2 -o "$work/present-count.so" "$root/bench/present-count.c" -ldl

# A private X server on the first free display number from 90 on.
display=""
for n in $(seq 90 250); do
  if [ ! -e /tmp/.X11-unix/X$n ] && [ ! -e /tmp/.X$n-lock ]; then display=$n; break; fi
done
[ -n "$display" ] || { echo "windowed.sh: no free X display number" >&2; exit 2; }
Xvfb :$display -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xpid=$!
for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$display ] && break; sleep 0.1; done
[ -e /tmp/.X11-unix/X$display ] || { echo "windowed.sh: Xvfb did not start (see $work/xvfb.log)" >&2; exit 2; }
export DISPLAY=:$display

# Old builds without --stats: counted by the shim, steered by held keys.
has_stats=1
"$bin" --help 2>/dev/null | grep -q -- '--stats' || has_stats=0

if [ $supertux = 1 ]; then
  # SuperTux's demo format: a seed header, then one record per 1/64 s step (left right up down jump
  # action): right and run held, a jump every 36 steps.
  python3 - "$work/stx.demo" $(( (seconds + 15) * 64 )) <<'PY'
import sys
with open(sys.argv[1], 'wb') as f:
    f.write(b"random_seed=%10d\0" % 12345)
    for n in range(int(sys.argv[2])):
        f.write(bytes([0, 1, 0, 0, 1 if n % 36 < 28 else 0, 1]))
PY
fi

clk=$(getconf CLK_TCK)
xcpu() { awk '{print $14 + $15}' /proc/$xpid/stat; }
timefield() { awk -F': ' -v k="$2" '$1 ~ k {print $2}' "$1"; }
wallsec() {  # h:mm:ss or m:ss.cc
  echo "$1" | awk -F: '{s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s}'
}

results=$work/results.txt
: >"$results"
# One line per run: game renderer fps worst_ms cores rss_mb xvfb_cores
record() {  # game renderer timefile fps worst x0 x1
  local u s w r cores rss xc
  u=$(timefield "$3" "User time"); s=$(timefield "$3" "System time")
  w=$(wallsec "$(timefield "$3" "Elapsed")"); r=$(timefield "$3" "Maximum resident")
  cores=$(awk -v u="$u" -v s="$s" -v w="$w" 'BEGIN {printf "%.2f", (u + s) / w}')
  rss=$(awk -v r="$r" 'BEGIN {printf "%.0f", r / 1024}')
  xc=$(awk -v a="$6" -v b="$7" -v w="$w" -v c="$clk" 'BEGIN {printf "%.2f", (b - a) / c / w}')
  echo "$1 $2 $4 $5 $cores $rss $xc" >>"$results"
  printf '  %-9s %-8s fps %6.1f  worst %6.1f ms  cores %5s  rss %4s MB  (X server %s cores)\n' "$1" "$2" "$4" "$5" "$cores" "$rss" "$xc"
}

run_ours() {  # renderer index
  local tag=ours-$1-$2 env=()
  [ "$1" = software ] && env=(SDL_RENDER_DRIVER=software)
  local data=$work/data-$tag
  rm -rf "$data"; mkdir -p "$data"
  local x0 x1 fps worst
  x0=$(xcpu)
  if [ $has_stats = 1 ]; then
    env "${env[@]}" /usr/bin/time -v -o "$work/$tag.time" timeout -s TERM $((seconds + 30)) \
      "$bin" --data-dir "$data" --level "$level" --input "$script" --seconds "$seconds" --stats \
      >"$work/$tag.out" 2>"$work/$tag.err" || { echo "windowed.sh: our game failed ($work/$tag.err)" >&2; tail -5 "$work/$tag.err" >&2; return 1; }
    x1=$(xcpu)
    local line
    line=$(grep '^tavro-stats:' "$work/$tag.out" | tail -1)
    [ -n "$line" ] || { echo "windowed.sh: our game printed no stats line ($work/$tag.out)" >&2; return 1; }
    fps=$(echo "$line" | sed -n 's/.* fps=\([0-9.]*\).*/\1/p')
    worst=$(echo "$line" | sed -n 's/.* worst_ms=\([0-9.]*\).*/\1/p')
  else
    env "${env[@]}" LD_PRELOAD="$work/present-count.so" PRESENT_LOG="$work/$tag.present" PRESENT_SKIP_S=3 \
      /usr/bin/time -v -o "$work/$tag.time" timeout -s TERM "$seconds" \
      "$bin" --data-dir "$data" --level "$level" >"$work/$tag.out" 2>"$work/$tag.err" &
    local p=$!
    sleep 1.5
    xdotool keydown Right 2>/dev/null || true
    local end=$((SECONDS + seconds))
    while [ $SECONDS -lt $end ] && kill -0 $p 2>/dev/null; do
      xdotool keydown space 2>/dev/null || true; sleep 0.45; xdotool keyup space 2>/dev/null || true; sleep 1.5
    done
    xdotool keyup Right 2>/dev/null || true
    wait $p || true
    x1=$(xcpu)
    local line
    line=$(cat "$work/$tag.present" 2>/dev/null || true)
    fps=$(echo "$line" | awk '{split($1, f, "="); split($2, s, "="); if (s[2] > 0) printf "%.1f", f[2] / s[2]; else print 0}')
    worst=$(echo "$line" | sed -n 's/.*worst_ms=\([0-9.]*\).*/\1/p')
  fi
  record ours "$1" "$work/$tag.time" "$fps" "${worst:-0}" "$x0" "$x1"
}

run_supertux() {  # renderer index
  local tag=supertux-$1-$2 env=() args=(--window --geometry 1280x720 --disable-sound --disable-music)
  [ "$1" = software ] && { env=(SDL_RENDER_DRIVER=software); args+=(--renderer sdl); }
  local user=$work/stx-user-$tag
  rm -rf "$user"; mkdir -p "$user" "$work/xdg/cache" "$work/xdg/config"
  local x0 x1
  x0=$(xcpu)
  env "${env[@]}" SUPERTUX2_USER_DIR="$user" XDG_CACHE_HOME="$work/xdg/cache" XDG_CONFIG_HOME="$work/xdg/config" \
    LD_PRELOAD="$work/present-count.so" PRESENT_LOG="$work/$tag.present" PRESENT_SKIP_S=5 \
    /usr/bin/time -v -o "$work/$tag.time" timeout -s TERM "$((seconds + 5))" \
    $stx_bin "${args[@]}" --play-demo "$work/stx.demo" $stx_level >"$work/$tag.out" 2>"$work/$tag.err" &
  local p=$!
  sleep 3
  xdotool keydown Return 2>/dev/null || true; sleep 0.2; xdotool keyup Return 2>/dev/null || true  # the level intro
  wait $p || true
  x1=$(xcpu)
  local line fps worst
  line=$(cat "$work/$tag.present" 2>/dev/null || true)
  fps=$(echo "$line" | awk '{split($1, f, "="); split($2, s, "="); if (s[2] > 0) printf "%.1f", f[2] / s[2]; else print 0}')
  worst=$(echo "$line" | sed -n 's/.*worst_ms=\([0-9.]*\).*/\1/p')
  record supertux "$1" "$work/$tag.time" "${fps:-0}" "${worst:-0}" "$x0" "$x1"
}

echo "windowed.sh: $bin, level $level, $seconds s per run, $runs runs per game and renderer, display :$display"
echo "load at start: $(uptime)"
for i in $(seq "$runs"); do
  for r in $renderers; do
    run_ours "$r" "$i"
    [ $supertux = 1 ] && run_supertux "$r" "$i"
  done
done
echo "load at end:   $(uptime)"

# Medians, spreads, ratios and goals.
python3 - "$results" "$supertux" <<'PY'
import statistics, sys
rows = [l.split() for l in open(sys.argv[1]) if l.strip()]
with_stx = sys.argv[2] == "1"
data = {}
for g, r, fps, worst, cores, rss, xc in rows:
    data.setdefault((g, r), []).append(tuple(map(float, (fps, worst, cores, rss, xc))))
def col(key, i): return [v[i] for v in data.get(key, [])]
def ratio(a, b): return a / b if b else float("nan")
def med(key, i):
    c = col(key, i)
    return statistics.median(c) if c else float("nan")
print()
print("%-9s %-9s %22s %22s %20s %18s %8s" % ("game", "renderer", "fps med [min-max]", "worst ms med [max]",
                                               "cores med [min-max]", "RSS MB med [max]", "X cores"))
for (g, r) in sorted(data):
    k = (g, r)
    f, w, c, m, x = (col(k, i) for i in range(5))
    print("%-9s %-9s %8.1f [%5.1f-%5.1f] %12.1f [%6.1f] %8.2f [%4.2f-%4.2f] %9.0f [%5.0f] %8.2f" %
          (g, r, med(k, 0), min(f), max(f), med(k, 1), max(w), med(k, 2), min(c), max(c), med(k, 3), max(m), med(k, 4)))
missed = []
renderers = sorted({r for (_, r) in data})
for r in renderers:
    o = ("ours", r)
    if med(o, 0) < 59.5: missed.append("%s: our fps %.1f < 60" % (r, med(o, 0)))
    if max(col(o, 1)) > 33.0: missed.append("%s: a frame of ours took %.1f ms (> 33)" % (r, max(col(o, 1))))
    if max(col(o, 3)) > 120: missed.append("%s: our peak RSS %.0f MB (> 120)" % (r, max(col(o, 3))))
    s = ("supertux", r)
    if with_stx and s in data:
        print("%-9s ours/SuperTux: fps %.2f  cores %.2f  RSS %.2f  (cores per frame %.2f)" %
              (r, ratio(med(o, 0), med(s, 0)), ratio(med(o, 2), med(s, 2)), ratio(med(o, 3), med(s, 3)),
               ratio(ratio(med(o, 2), med(o, 0)), ratio(med(s, 2), med(s, 0)))))
        if med(s, 0) <= 0:
            missed.append("%s: SuperTux presented no frames (see the work folder, --keep DIR)" % r)
        if med(o, 2) > 0.5 * med(s, 2):
            missed.append("%s: our %.2f cores > half of SuperTux's %.2f" % (r, med(o, 2), med(s, 2)))
if missed:
    print("goals missed:\n  " + "\n  ".join(missed))
    sys.exit(1)
print("all goals met")
PY
