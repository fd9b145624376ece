# The part both measuring scripts share, sourced by them with "here" set to
# the repository: the bare Qt window they time beside the program
# (tools/bare_window.cpp), built when missing or older than its source; an
# Xvfb of their own on a free display; and a scratch folder that goes with
# the server when the script ends. Sets bare, display, folder, DISPLAY and
# XDG_RUNTIME_DIR.
# shellcheck shell=bash
: "${here:?the sourcing script sets here}"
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
