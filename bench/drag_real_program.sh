#!/usr/bin/env bash
# The band and low-cut drags of the real program, measured from outside as a user meets them:
# the program started on an X server of its own (Xvfb) against the simulated unit on 127.0.0.1,
# the mouse driven by a separate program (xdotool) through the X server, and the program's CPU
# time per mouse move read from the kernel's accounting of all its threads. The X server's own
# time per move is given beside it. Moves without a button held (hovering) are measured too:
# a drag that costs no more than hovering did not pick its marker.
#
# Use: bench/drag_real_program.sh [moves per drag, default 400] [pause between moves in s,
# default 0.004: a quick hand; at 0.02 every move has its curve redrawn before the next]
# Last it drags the same way over a window of plain toolkit widgets that repaints what a band
# drag repaints (drag_floor): the toolkit's and the window system's share of a move.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/scripts/env.sh"
build="${RV350_BUILD_DIR:-$here/build}"
moves="${1:-400}"
pause="${2:-0.004}"
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "needs $tool (scripts/setup installs it)" >&2; exit 2; }
done
for program in src/app/rv350edit tests/sim/rv350sim bench/drag_points bench/drag_floor; do
  [[ -x "$build/$program" ]] || { echo "needs $build/$program: build first" >&2; exit 2; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# An X server on a free display number, told by Xvfb itself.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset 2>"$work/xvfb.log" &
xvfb=$!
pids+=("$xvfb")
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
exec 3>&-
export DISPLAY=":$(head -n1 "$work/display")"

# The simulated unit on a free loopback port.
"$build/tests/sim/rv350sim" --tcp 127.0.0.1:0 >"$work/sim.log" 2>&1 &
pids+=("$!")
for _ in $(seq 100); do grep -q "tcp 127.0.0.1:" "$work/sim.log" && break; sleep 0.05; done
port=$(sed -n 's/^rv350sim: tcp 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/sim.log")
[[ -n "$port" ]] || { echo "the simulated unit did not start" >&2; exit 1; }
export RV350_UNIT_ADDRESS="127.0.0.1:$port"
export RV350_INSTANCE_KEY="rv350edit-drag-bench-$$"
export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 QT_FONT_DPI=96

points=$("$build/bench/drag_points" 2>/dev/null)
read -r _ page_x page_y < <(grep '^page' <<<"$points")
read -r _ band_x band_y < <(grep '^band' <<<"$points")
read -r _ cut_x cut_y < <(grep '^lowcut' <<<"$points")

"$build/src/app/rv350edit" >"$work/program.log" 2>&1 &
program=$!
pids+=("$program")
xdotool search --sync --onlyvisible --pid "$program" --name 'RV350' >/dev/null
# Connected to the unit (its title says so), the transfer done and the window settled; the main
# window is the program's largest shown window (the splash has gone by then).
for _ in $(seq 300); do
  xdotool search --onlyvisible --pid "$program" --name 'Connected' >/dev/null 2>&1 && break
  sleep 0.1
done
xdotool search --onlyvisible --pid "$program" --name 'Connected' >/dev/null 2>&1 ||
  { echo "the program did not connect to the simulated unit" >&2; exit 1; }
sleep 3
read -r win_x win_y win_w win_h < <(
  for w in $(xdotool search --onlyvisible --pid "$program" --name '^RV350'); do
    xdotool getwindowgeometry --shell "$w" |
      awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print x, y, w, h}'
  done | sort -k3,3n -k4,4n | tail -n1)
echo "main window at $win_x,$win_y, $win_w x $win_h"
# The program starts on the volume page: microphone A's page is one click away.
xdotool mousemove $((win_x + page_x)) $((win_y + page_y)) click 1
sleep 1

# Nanoseconds of CPU a process's threads have used.
cpu_ns() {
  local total=0 t
  for t in /proc/"$1"/task/*/schedstat; do
    read -r run _ <"$t" && total=$((total + run))
  done
  echo "$total"
}

# Mouse moves from (x, y) in one xdotool command chain: 4 pixels across and 2 up or down each,
# so that a dragged band's frequency step or gain changes with every move, back every 30
# moves, with the pause asked for between moves.
move_chain() {
  local x=$1 y=$2 n=$3 step=0 args=()
  for ((i = 0; i < n; i++)); do
    step=$(((step + 1) % 31))
    args+=(mousemove "$((x + 4 * step))" "$((y + (step % 2 ? 2 : -2)))" sleep "$pause")
  done
  xdotool "${args[@]}"
}

# CPU per move of the program and of the X server over n moves from (x, y), the button held
# or not.
measure() {
  local name=$1 x=$2 y=$3 held=$4
  xdotool mousemove "$x" "$y"
  sleep 0.3
  [[ "$held" == 1 ]] && xdotool mousedown 1
  sleep 0.2
  local p0 x0 p1 x1
  p0=$(cpu_ns "$program")
  x0=$(cpu_ns "$xvfb")
  move_chain "$x" "$y" "$moves"
  sleep 0.2
  p1=$(cpu_ns "$program")
  x1=$(cpu_ns "$xvfb")
  [[ "$held" == 1 ]] && xdotool mousemove "$x" "$y" mouseup 1
  sleep 0.5
  awk -v n="$moves" -v p=$((p1 - p0)) -v s=$((x1 - x0)) -v what="$name" \
    'BEGIN { printf "%-24s program %.3f ms/move   X server %.3f ms/move   (%d moves)\n", what, p / n / 1e6, s / n / 1e6, n }'
}

measure "band marker drag" $((win_x + band_x)) $((win_y + band_y)) 1
measure "low-cut handle drag" $((win_x + cut_x)) $((win_y + cut_y)) 1
measure "hovering, no drag" $((win_x + band_x)) $((win_y + band_y + 20)) 0

# The same band drag over a window of the toolkit's plain widgets that repaints what a band drag
# repaints, with solid fills (drag_floor.cpp): what the toolkit and the window system cost
# alone.
kill "$program"
"$build/bench/drag_floor" >"$work/floor.log" 2>&1 &
program=$!
pids+=("$program")
floor_window=$(xdotool search --sync --onlyvisible --pid "$program" --name 'drag floor' | head -n1)
sleep 1
read -r win_x win_y < <(xdotool getwindowgeometry --shell "$floor_window" |
  awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}')
measure "toolkit alone, same drag" $((win_x + band_x)) $((win_y + band_y)) 1
