#!/usr/bin/env bash
# Builds the Debian package and checks it as a player's system would meet it:
# a Release build with Debian's build flags and the programs in /usr/games
# (build-package/), made into a .deb by cpack; its files (the program, the
# data folder, the desktop entry, icons, metainfo, documents and man pages)
# and its fields (Depends: the Qt libraries and the IPA font; Recommends: the
# mixer and the soundfont); lintian, whose errors fail the check. Then the
# package is unpacked into a throwaway root and the installed game is started
# under Xvfb from its desktop entry's Exec line with Sound on: its start
# chord must reach the audio device (SDL's disk driver), which it can only
# take from the installed data folder, and the game number dialog's Japanese
# labels must be drawn with the IPA font. A screenshot of that is left in
# the build folder (package-run.png).
# Usage: scripts/check-package.sh [build folder]   (KAITEL_JOBS: build jobs,
# all processors by default; needs dpkg-dev, lintian,
# xvfb, xdotool, imagemagick, desktop-file-utils; scripts/install-deps.sh
# --package)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash scripts/install-deps.sh --package
build=$(mkdir -p "${1:-build-package}" && cd "${1:-build-package}" && pwd)
app_id=io.github.kaitel32.Kaitel32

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
  echo "check-package: $*" >&2
  [ -s "$stage/game.log" ] && sed 's/^/  game: /' "$stage/game.log" >&2
  exit 1
}

# Debian's flags, as a package build of the distribution passes them.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKAITEL_TESTS=OFF -DKAITEL_BENCH=OFF \
  -DCMAKE_INSTALL_BINDIR=games \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
# GCC 12 at -O2 warns of string copies it cannot follow (-Wrestrict); the
# test builds, with -Werror, see every real warning.
cmake --build "$build" -j"${KAITEL_JOBS:-$(nproc)}" >"$stage/build.log" 2>&1 || { cat "$stage/build.log" >&2; fail "the build failed"; }
rm -f "$build"/kaitel32_*.deb
(cd "$build" && cpack -G DEB) >"$stage/cpack.log" 2>&1 || { cat "$stage/cpack.log" >&2; fail "cpack failed"; }
debs=("$build"/kaitel32_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single kaitel32 package"
deb=${debs[0]}

# Its fields.
field() { dpkg-deb -f "$deb" "$1"; }
# The package names of a relation field, one a line, without versions.
names() { field "$1" | tr ',|' '\n\n' | sed 's/(.*)//; s/^ *//; s/ *$//' | sed '/^$/d'; }
[ "$(field Package)" = kaitel32 ] || fail "the package is called $(field Package)"
[ "$(field Section)" = games ] || fail "the package's section is $(field Section), not games"
for package in libqt6core6 libqt6gui6 libqt6widgets6 fonts-ipafont-gothic; do
  names Depends | grep -qx "$package" || fail "Depends lacks $package: $(field Depends)"
done
for package in libsdl2-mixer-2.0-0 timgm6mb-soundfont qt6-translations-l10n; do
  names Recommends | grep -qx "$package" || fail "Recommends lacks $package: $(field Recommends)"
done
# The mixer is loaded only when asked for: a dependency would force it on
# every system.
if names Depends | grep -q '^libsdl'; then fail "Depends names the mixer: $(field Depends)"; fi

# Its files.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||; s|/$||' | sed '/^$/d' >"$stage/files"
expected=(usr/games/kaitel32 usr/games/kaitel32-play
  usr/share/kaitel32/Kaitel.hlp usr/share/kaitel32/tiles/plain.bmp usr/share/kaitel32/tiles/michi.bmp
  usr/share/kaitel32/tiles/animated.bmp usr/share/kaitel32/tiles/colour-blind.bmp
  usr/share/kaitel32/media/tada.wav usr/share/kaitel32/media/pin.wav usr/share/kaitel32/media/ding.wav
  usr/share/kaitel32/media/demo.mid usr/share/kaitel32/Kaitel_ja.hlp
  usr/share/kaitel32/translations/kaitel32_ja.qm usr/share/kaitel32/translations/kaitel32_en.qm
  "usr/share/applications/$app_id.desktop" "usr/share/metainfo/$app_id.metainfo.xml"
  usr/share/doc/kaitel32/copyright usr/share/doc/kaitel32/changelog.gz
  usr/share/man/man6/kaitel32.6.gz usr/share/man/man6/kaitel32-play.6.gz)
for size in 16 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x$size/apps/kaitel32.png")
done
for file in "${expected[@]}"; do
  grep -qx "$file" "$stage/files" || fail "the package lacks /$file"
done
outside=$(grep -v '^usr\(/\|$\)' "$stage/files" || true)
[ -z "$outside" ] || fail "the package installs outside /usr: $outside"

# lintian: an error fails; warnings are shown.
status=0
lintian --fail-on error "$deb" >"$stage/lintian.log" 2>&1 || status=$?
grep -v '^running with root privileges' "$stage/lintian.log" || true
[ "$status" -eq 0 ] || fail "lintian reports errors (status $status)"

# Installed for real into a throwaway root.
root="$stage/root"
dpkg-deb -x "$deb" "$root"
readelf -S "$root/usr/games/kaitel32" | grep -q '\.symtab' && fail "the installed program is not stripped"
entry="$root/usr/share/applications/$app_id.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the installed desktop entry"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ "$exec_line" = /usr/games/kaitel32-play ] || fail "the desktop entry starts $exec_line"

# A player's fresh home whose settings switch Sound on; the program started
# as the entry starts it, from the throwaway root.
home="$stage/home"
folder="$home/.local/share/kaitel32"
mkdir -p "$folder" "$stage/tmp" "$stage/runtime"
chmod 700 "$stage/runtime"
printf '[Sound]\r\nSound=1\r\n' >"$folder/Kaitel.ini"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 3>"$stage/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 200); do
  [ -s "$stage/display" ] && break
  sleep 0.05
done
[ -s "$stage/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$stage/display")"
unset QT_QPA_PLATFORM XDG_DATA_HOME
export HOME="$home" XDG_RUNTIME_DIR="$stage/runtime" TMPDIR="$stage/tmp"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$stage/audio.raw"
(cd "$stage" && exec "$root$exec_line") >"$stage/game.log" 2>&1 &
game=$!

wait_for_window() {
  for _ in $(seq 400); do
    xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 && return 0
    kill -0 "$game" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}
main=$(wait_for_window "^Irodama") || fail "the installed game showed no window"

# Any sample but silence: the start chord, media/tada.wav of the installed
# data folder (the player's folder has no sounds of its own).
heard=
for _ in $(seq 400); do
  size=$(stat -c %s "$stage/audio.raw" 2>/dev/null || echo 0)
  if [ "$size" -gt 0 ] && ! cmp -s -n "$size" "$stage/audio.raw" /dev/zero; then
    heard=1
    break
  fi
  sleep 0.05
done
[ -n "$heard" ] || fail "no sound reached the audio device: the installed data folder was not found"

# The game number dialog's buttons are Japanese (数字登録); the font that
# draws them, the IPA Gothic of the dependency, is mapped into the program.
xdotool windowfocus --sync "$main" key ctrl+g
ipa=
for _ in $(seq 400); do
  if grep -q '/fonts/opentype/ipafont-gothic/' "/proc/$game/maps" 2>/dev/null; then
    ipa=1
    break
  fi
  sleep 0.05
done
[ -n "$ipa" ] || fail "no IPA font was loaded to draw the Japanese labels"
sleep 0.3
import -window root "$build/package-run.png" || fail "no screenshot"
[ "$(identify -format '%k' "$build/package-run.png")" -gt 16 ] || fail "the screenshot is nearly blank"

xdotool windowfocus --sync "$main" key ctrl+q
status=0
wait "$game" || status=$?
game=
[ "$status" -eq 0 ] || fail "the installed game ended with code $status"
grep -q '^\[system\]' "$folder/Kaitel.ini" || fail "the exit wrote no settings into $folder"
echo "check-package: $(basename "$deb") ($(field Installed-Size) KiB installed) passes; screenshot $build/package-run.png"
