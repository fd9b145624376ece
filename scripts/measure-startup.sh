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
bare="$here/build/bare_window"
if [ ! -x "$bare" ] || [ "$here/tools/bare_window.cpp" -nt "$bare" ] ||
   [ "$here/resources/menu_resources.cpp" -nt "$bare" ]; then
  # shellcheck disable=SC2046
  c++ -std=c++20 -O2 -fPIC -Wall -Wextra -Werror -I"$here" $(pkg-config --cflags Qt6Widgets) -o "$bare" \
    "$here/tools/bare_window.cpp" "$here/resources/menu_resources.cpp" $(pkg-config --libs Qt6Widgets)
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
