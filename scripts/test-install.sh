#!/usr/bin/env bash
# Installs the build into a temporary staging folder and checks the installed
# tree: the program and its launcher, the data folder, a desktop entry and
# AppStream metainfo that pass their validators. Then starts the installed
# game through its menu launcher under Xvfb, as a player's menu would, opens
# the help with F1, ends it with Ctrl+X and checks that it ran in the
# player's data folder.
# The window's class must be the entry's StartupWMClass, so that an X11
# desktop ties the window to its launcher.
# Usage: scripts/test-install.sh <build folder>   (needs xvfb, xdotool,
# x11-utils, desktop-file-utils, appstream)
set -euo pipefail
build=$(cd "${1:?usage: test-install.sh <build folder>}" && pwd)
app_id=io.github.kaitel32.Kaitel32
prefix=/opt/kaitel32-test

stage=$(mktemp -d)
xvfb=
game=
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$stage"
}
trap cleanup EXIT
fail() {
  echo "test-install: $*" >&2
  [ -s "$stage/game.log" ] && sed 's/^/  game: /' "$stage/game.log" >&2
  exit 1
}

DESTDIR="$stage/root" cmake --install "$build" --prefix "$prefix" >/dev/null
root="$stage/root$prefix"

# The installed tree.
for file in bin/kaitel32 bin/kaitel32-play; do
  [ -x "$root/$file" ] || fail "$file is missing or not executable"
done
for file in share/kaitel32/Kaitel.hlp share/kaitel32/Kaitel_ja.hlp \
            share/kaitel32/translations/kaitel32_ja.qm share/kaitel32/translations/kaitel32_en.qm \
            share/kaitel32/tiles/michi.bmp share/kaitel32/tiles/animated.bmp \
            share/kaitel32/tiles/colour-blind.bmp \
            "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml"; do
  [ -f "$root/$file" ] || fail "$file is missing"
done
[ ! -e "$root/bin/data" ] || fail "a data folder beside the installed program would hide share/kaitel32"

entry="$root/share/applications/$app_id.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the desktop entry"
appstreamcli validate --no-net "$root/share/metainfo/$app_id.metainfo.xml" >/dev/null ||
  fail "appstreamcli rejects the metainfo"
grep -qx "Exec=$prefix/bin/kaitel32-play" "$entry" || fail "the desktop entry does not start the installed launcher"
grep -qx "Categories=Game;LogicGame;" "$entry" || fail "the desktop entry's categories are wrong"
grep -q "^Name\[ja\]=" "$entry" || fail "the desktop entry has no Japanese name"
icon=$(sed -n 's/^Icon=//p' "$entry")
for size in 16 32 48 64 128 256; do
  png="$root/share/icons/hicolor/${size}x$size/apps/$icon.png"
  [ -f "$png" ] || fail "the $size-pixel icon is not installed"
  identify -format '%wx%h' "$png" | grep -qx "${size}x$size" || fail "$png is not $size pixels square"
done

# The installed game, started by its launcher as the menu starts it, in a
# fresh home without a data folder yet.
home="$stage/home"
mkdir -p "$home" "$stage/elsewhere" "$stage/tmp" "$stage/runtime"
chmod 700 "$stage/runtime"
# Xvfb picks a free display itself and names it on the descriptor given,
# once it takes clients. It must not reset when its last client leaves: the
# game connects while xdotool clients come and go, and a client that
# connects during a reset is dropped ("could not connect to display").
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 3>"$stage/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 200); do
  [ -s "$stage/display" ] && break
  sleep 0.05
done
[ -s "$stage/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$stage/display")"
unset QT_QPA_PLATFORM XDG_DATA_HOME
export HOME="$home"
# Private runtime and temporary folders, so that no other game running on
# this machine answers as the running instance.
export XDG_RUNTIME_DIR="$stage/runtime" TMPDIR="$stage/tmp"
(cd "$stage/elsewhere" && exec "$root/bin/kaitel32-play") >"$stage/game.log" 2>&1 &
game=$!

wait_for_window() {
  for _ in $(seq 200); do
    xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 && return 0
    kill -0 "$game" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}
main=$(wait_for_window "^Irodama") || fail "the installed game showed no window"
# WM_CLASS(STRING) = "kaitel32", "kaitel32": instance, then class.
wm_class=$(xprop -id "$main" WM_CLASS | sed -n 's/.*", "\(.*\)"$/\1/p')
startup_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$startup_class" ] || fail "the desktop entry names no StartupWMClass"
[ "$wm_class" = "$startup_class" ] || fail "the window's class \"$wm_class\" is not the entry's StartupWMClass \"$startup_class\""
xdotool windowfocus --sync "$main" key F1
wait_for_window "^Kaitel32 Help\$" >/dev/null || fail "F1 opened no help"
xdotool windowfocus --sync "$main" key ctrl+x
status=0
wait "$game" || status=$?
game=
[ "$status" -eq 0 ] || fail "the installed game ended with code $status"

folder="$home/.local/share/kaitel32"
[ -f "$folder/Kaitel.ini" ] || fail "the game did not run in the player's data folder $folder"
[ -z "$(ls -A "$stage/elsewhere")" ] || fail "the game wrote into the folder it was started from"
echo "test-install: the installed game runs from the menu launcher"
