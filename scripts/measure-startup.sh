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
# shellcheck source=scripts/measure-xvfb.sh
source "$here/scripts/measure-xvfb.sh"

cd "$folder"
# One start of a program: "<map ms> <paint ms> <peak KiB>".
measure() {
  local line map paint
  line=$("$probe" /usr/bin/time -f "%M" -o "$folder/rss" "$@")
  read -r _ map _ paint <<<"$line"
  echo "$map $paint $(cat "$folder/rss")"
}
maps=() paints=() rss=() bareMaps=() barePaints=() bareRss=() paintRatios=() rssRatios=()
for round in $(seq "$runs"); do
  if [ -n "${KAITEL_SETTINGS:-}" ]; then cp "$KAITEL_SETTINGS" "$folder/Kaitel.ini"; fi
  # Turn about, so that neither always starts on a warmer cache.
  if [ $((round % 2)) = 1 ]; then
    read -r map paint peak < <(measure "$program")
    read -r bareMap barePaint barePeak < <(measure "$bare")
  else
    read -r bareMap barePaint barePeak < <(measure "$bare")
    read -r map paint peak < <(measure "$program")
  fi
  [ -n "${paint:-}" ] && [ -n "${barePaint:-}" ] || { echo "round $round: a start was not seen"; exit 1; }
  maps+=("$map") paints+=("$paint") rss+=("$peak")
  bareMaps+=("$bareMap") barePaints+=("$barePaint") bareRss+=("$barePeak")
  paintRatios+=("$(awk -v a="$paint" -v b="$barePaint" 'BEGIN {printf "%.4f", a / b}')")
  [ -n "${KAITEL_MEASURE_VERBOSE:-}" ] && echo "round $round: program $paint ms $peak KiB, bare window $barePaint ms $barePeak KiB"
  rssRatios+=("$(awk -v a="$peak" -v b="$barePeak" 'BEGIN {printf "%.4f", a / b}')")
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "medians over $runs rounds     program  bare window  paired ratio"
printf 'start to window mapped      %7s ms %9s ms\n' "$(median "${maps[@]}")" "$(median "${bareMaps[@]}")"
printf 'start to first paint        %7s ms %9s ms  %s\n' "$(median "${paints[@]}")" "$(median "${barePaints[@]}")" \
  "$(median "${paintRatios[@]}")"
printf 'peak resident memory        %6s KiB %8s KiB  %s\n' "$(median "${rss[@]}")" "$(median "${bareRss[@]}")" \
  "$(median "${rssRatios[@]}")"
