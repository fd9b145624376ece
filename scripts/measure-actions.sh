#!/usr/bin/env bash
# Measures the player's actions on the largest sheet (200 x 160 cells of 4
# pixels) through a real X server, from outside the program: real input sent
# by XTest, timed to the DamageNotify of the repaint that shows it
# (tools/action_probe.cpp). Hover, click, the keyboard cursor, Undo by the
# right button and by Ctrl+Z after 2,000 moves, Redo, and undos one after
# another; and first, as the floor, a motion answered by a small repaint in
# a bare Qt window (tools/bare_window.cpp).
# Usage: scripts/measure-actions.sh [rounds]   (timed repetitions per action, 40)
# KAITEL_PROGRAM names the program (build/kaitel32); KAITEL_MOVES the moves
# made before Undo (2000). A measurement, not a test: nothing runs it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-40}
moves=${KAITEL_MOVES:-2000}
program="${KAITEL_PROGRAM:-$here/build/kaitel32}"
[ -x "$program" ] || { echo "build the game first (./play.sh builds build/kaitel32)"; exit 1; }
bash "$here/scripts/install-deps.sh" --measure

probe="$here/build/action_probe"
if [ ! -x "$probe" ] || [ "$here/tools/action_probe.cpp" -nt "$probe" ]; then
  c++ -std=c++20 -O2 -Wall -Wextra -Werror -o "$probe" "$here/tools/action_probe.cpp" -lxcb -lxcb-damage -lxcb-xtest
fi
# shellcheck source=scripts/measure-xvfb.sh
source "$here/scripts/measure-xvfb.sh"

# The largest sheet at the smallest cell size; the game reads Kaitel.ini
# from the folder it starts in. The probe finds the board in the window and
# tells the kinds apart by their pictures, so the sheet keeps its defaults
# otherwise (five kinds of the built-in tiles, both bars on).
cd "$folder"
printf '[system]\r\nSheetSizeX=200\r\nSheetSizeY=160\r\nCellSize=4\r\n' >Kaitel.ini

# The game and the probe on one core each when there are two, so that the
# probe's waiting does not take the game's core, and neither wanders.
pin=()
if command -v taskset >/dev/null && [ "$(nproc)" -ge 2 ]; then
  pin=(taskset -c 1)
  probePin=(taskset -c 0)
else
  probePin=()
fi
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); $rounds rounds, Undo after $moves moves"
# The floor first: what the toolkit alone takes to answer a motion with a
# small repaint, on the bare window (tools/bare_window.cpp).
"${probePin[@]}" "$probe" --floor --rounds "$rounds" "${pin[@]}" "$bare"
"${probePin[@]}" "$probe" --rounds "$rounds" --moves "$moves" --columns 200 --rows 160 --cell 4 --kinds 5 \
  "${pin[@]}" "$program"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
