#!/usr/bin/env bash
# Measures the whole program under Xvfb: the time from start until its window
# is mapped with the first board painted, and the peak resident memory of a
# run that starts, shows the board and exits with Ctrl+X.
# Usage: scripts/measure-startup.sh [runs]   (needs xvfb, xdotool, time)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-10}
program="${KAITEL_PROGRAM:-$here/build/kaitel32}"
[ -x "$program" ] || { echo "build the game first (build/kaitel32)"; exit 1; }

display=:$((90 + RANDOM % 100))
Xvfb "$display" -noreset -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
sleep 1

folder=$(mktemp -d)
cd "$folder"
times=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  /usr/bin/time -f "%M" -o "$folder/rss" "$program" &
  pid=$!
  until xdotool search --onlyvisible --name "^Irodama" >/dev/null 2>&1; do sleep 0.005; done
  end=$(date +%s%N)
  times+=($(( (end - start) / 1000000 )))
  window=$(xdotool search --onlyvisible --name "^Irodama" | head -n 1)
  xdotool windowfocus --sync "$window" key ctrl+x
  wait "$pid"
  rss+=($(cat "$folder/rss"))
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "start to first board: median $(median "${times[@]}") ms over $runs runs"
echo "peak resident memory: median $(median "${rss[@]}") KiB"
