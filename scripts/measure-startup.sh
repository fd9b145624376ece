#!/usr/bin/env bash
# Measures the whole program under Xvfb from the X server's own reports: the
# time from start until its window is mapped and until the first drawing
# covers its board (tools/startup_probe.cpp), and the peak resident memory of
# a run that starts, paints its first board and closes.
# Usage: scripts/measure-startup.sh [runs]
# KAITEL_SETTINGS names a Kaitel.ini to start each run with (for example
# one with Sound and BGM on).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-10}
program="${KAITEL_PROGRAM:-$here/build/kaitel32}"
[ -x "$program" ] || { echo "build the game first (./play.sh builds build/kaitel32)"; exit 1; }
bash "$here/scripts/install-deps.sh" --measure

probe="$here/build/startup_probe"
if [ ! -x "$probe" ] || [ "$here/tools/startup_probe.cpp" -nt "$probe" ]; then
  c++ -std=c++20 -O2 -Wall -Wextra -Werror -o "$probe" "$here/tools/startup_probe.cpp" -lxcb -lxcb-damage
fi

# A free display: one without an X server's lock file (nor its socket). When
# another server takes the number first, this one fails and the next is tried.
xvfb=
display=
for n in $(seq 90 299); do
  if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then
    continue
  fi
  Xvfb ":$n" -noreset -nolisten tcp -screen 0 1280x1024x24 >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 250); do
    [ -S "/tmp/.X11-unix/X$n" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.02
  done
  if [ -S "/tmp/.X11-unix/X$n" ] && kill -0 "$xvfb" 2>/dev/null; then
    display=:$n
    break
  fi
  wait "$xvfb" 2>/dev/null || true
  xvfb=
done
[ -n "$display" ] || { echo "no free X display"; exit 1; }
folder=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$folder"' EXIT
export DISPLAY=$display
# The toolkit wants a private runtime folder; give it one rather than a warning.
mkdir -m 700 "$folder/runtime"
export XDG_RUNTIME_DIR="$folder/runtime"

cd "$folder"
maps=() paints=() rss=()
for _ in $(seq "$runs"); do
  if [ -n "${KAITEL_SETTINGS:-}" ]; then cp "$KAITEL_SETTINGS" "$folder/Kaitel.ini"; fi
  # "map <ms> paint <ms>", once the program has closed and its memory is known
  line=$("$probe" /usr/bin/time -f "%M" -o "$folder/rss" "$program")
  read -r _ map _ paint <<<"$line"
  maps+=("$map")
  paints+=("$paint")
  rss+=("$(cat "$folder/rss")")
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "start to window mapped: median $(median "${maps[@]}") ms over $runs runs"
echo "start to first board painted: median $(median "${paints[@]}") ms over $runs runs"
echo "peak resident memory: median $(median "${rss[@]}") KiB"
