#!/usr/bin/env bash
# The Windows program, as a player unpacks it from Kaitel32-windows.zip,
# under Wine and Xvfb, driven by real pointer and key
# events (xdotool) as a player would, against the board the game draws on
# the null backend (reference_board of a native build, driven by the same
# steps): the first sheet equals its game number's sheet, hovering marks
# exactly the group, a click removes it, the right button undoes it, the
# keys play, Ctrl+S and Ctrl+O go through the file dialogs, and the exit
# writes Kaitel.ini byte for byte as the native build does; with Sound on,
# the click's sound reaches an ALSA file sink. The music is asked whether
# its commands answer; Wine has no MIDI synthesizer here, so it is not heard.
#
# Usage: scripts/test-windows-window.sh [<Windows build folder> <native build folder>]
#   Without folders it builds them: build-windows-ui/ (the win32 backend,
#   its windows-zip target) and reference_board in build-null/ (configured
#   as ./test.sh configures it), whose generators the cross build takes.
#   With folders: the first holds Kaitel32-windows.zip (and
#   test_win32_services.exe, the backend's own services, run first when
#   it is there), the second reference_board. Needs wine64, xvfb, xdotool, imagemagick, python3 and
#   the IPA fonts (scripts/install-deps.sh --tests --windows).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ $# -eq 0 ]; then
  root=$(cd "$here/.." && pwd)
  bash "$root/scripts/install-deps.sh" --tests
  bash "$root/scripts/install-deps.sh" --windows
  jobs=$(nproc)
  cmake -S "$root" -B "$root/build-null" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAITEL_TESTS=ON \
    -DKAITEL_WARNINGS_AS_ERRORS=ON -DKAITEL_PLATFORM=null -DKAITEL_BENCH=OFF -DKAITEL_SANITIZE=OFF >/dev/null
  cmake --build "$root/build-null" -j"$jobs" --target reference_board make_images make_sounds make_icon
  cmake -S "$root" -B "$root/build-windows-ui" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAITEL_PLATFORM=win32 -DKAITEL_TESTS=ON -DKAITEL_BENCH=OFF \
    -DKAITEL_WARNINGS_AS_ERRORS=ON -DKAITEL_HOST_TOOLS_DIR="$root/build-null/tools" >/dev/null
  cmake --build "$root/build-windows-ui" -j"$jobs" --target windows-zip test_win32_services
  exec bash "$0" "$root/build-windows-ui" "$root/build-null"
fi
win=$(cd "$1" && pwd)
native=$(cd "${2:?usage: test-windows-window.sh [<Windows build> <native build>]}" && pwd)
zip=$win/Kaitel32-windows.zip
reference=$native/reference_board
[ -f "$zip" ] || { echo "test-windows-window: no $zip (build the windows-zip target)" >&2; exit 1; }
[ -x "$reference" ] || { echo "test-windows-window: no $reference" >&2; exit 1; }
# Debian keeps the 64-bit Wine in /usr/lib/wine; /usr/bin's wrappers want
# the 32-bit one too.
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64)
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
started=$(date +%s.%N)

work=$(mktemp -d)
xvfb=
game=
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "${WINEPREFIX:-}" ] && "$wineserver" -k 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "test-windows-window: $*" >&2
  exit 1
}
elapsed() {
  echo "$(date +%s.%N) $started" | awk '{printf "%.1f", $1 - $2}'
}

# A screen of its own, and a Wine prefix of its own whose server stays up
# with its streams closed, so that no pipe waits for it.
exec 3>"$work/display"
Xvfb -noreset -displayfd 3 -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" HOME="$work/home"
mkdir -p "$HOME" "$WINEPREFIX" "$work/play" "$work/reference"
python3 -m zipfile -e "$zip" "$work/unpacked" || fail "$zip does not unpack"
exe=$work/unpacked/Kaitel32/kaitel32.exe
[ -f "$exe" ] && [ -f "$work/unpacked/Kaitel32/data/tiles/plain.bmp" ] || fail "the zip holds no kaitel32.exe with its data folder"
"$wineserver" -p </dev/null >/dev/null 2>&1 || fail "the wineserver did not start"
"$wine" wineboot -i </dev/null >/dev/null 2>&1 || fail "wineboot failed"

# Japanese text in the IPA fonts: the dialogs' fonts by the names they are
# given, and the system's dialog font linked to the IPA gothic for the
# message boxes. Event sounds through ALSA into a file.
sound="$work/sound.raw"
cat >"$HOME/.asoundrc" <<ALSA
pcm.!default { type file slave.pcm "null" file "$sound" format "raw" }
ALSA
python3 - "$work/setup.reg" <<'PY'
import sys
lines = [
    "Windows Registry Editor Version 5.00", "",
    r"[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]",
    '"ＭＳ Ｐゴシック"="IPAPGothic"', '"ＭＳ ゴシック"="IPAGothic"', '"ＭＳ 明朝"="IPAMincho"',
    '"ＭＳ Ｐ明朝"="IPAPMincho"', "",
    r"[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]",
    '"Tahoma"="IPAPGothic"', '"MS Shell Dlg"="IPAPGothic"', '"MS Shell Dlg 2"="IPAPGothic"', "",
    r"[HKEY_CURRENT_USER\Software\Wine\Drivers]", '"Audio"="alsa"', "",
]
with open(sys.argv[1], "w", encoding="utf-16") as f:
    f.write("\r\n".join(lines) + "\r\n")
PY
"$wine" regedit /S "$work/setup.reg" </dev/null >/dev/null 2>&1 || fail "regedit failed"

# The backend's own services: timer 1 inside a modal loop, the surfaces,
# the sequencer's answers.
if [ -f "$win/test_win32_services.exe" ]; then
  (cd "$win" && "$wine" ./test_win32_services.exe </dev/null >"$work/services.log" 2>&1) || {
    grep -v '^ALSA lib' "$work/services.log" >&2
    fail "test_win32_services failed"
  }
  grep -E '^the sequencer|^play answered|PASSED' "$work/services.log" | sed 's/^/test-windows-window: /'
fi

# Waits for a window whose name matches, and prints it.
find_window() {
  local pattern=$1 window=
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && { echo "$window"; return 0; }
    sleep 0.1
  done
  return 1
}
# Keys go to the window that has the keyboard: without a window manager,
# the test gives it the focus first.
keys_to() {
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1" 2>/dev/null || true
  shift
  xdotool key --delay 30 "$@"
}
type_to() {
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1" 2>/dev/null || true
  xdotool type --delay 30 "$2"
}

cd "$work/play"
"$wine" "$exe" </dev/null >"$work/game.log" 2>&1 &
game=$!
main=$(find_window '#-?[0-9]+$') || fail "the main window did not come up"
caption=$(xdotool getwindowname "$main")
number=${caption##*#}
echo "test-windows-window: game number $number, window up after $(elapsed) s"

# The reference: where the board lies, and a cell of a group to play.
plan=$(cd "$work/reference" && "$reference" "$number" plan) || fail "reference_board found no group to play"
read -r _ left top width height < <(grep '^board' <<<"$plan")
read -r _ gx gy gsize < <(grep '^group' <<<"$plan")
# The keyboard plays the same group: the first key shows the cursor on the
# pointer's cell (on the bottom row, where the plan looks first), Up and
# Down step away and back, Space removes it.
steps=(ctrl:M move:$gx:$gy left:$gx:$gy right:$gx:$gy key:39 key:38 key:40 key:32 ctrl:Z ctrlshift:Z save:saved.ktl open:saved.ktl exit)
(cd "$work/reference" && rm -f Kaitel.ini && "$reference" "$number" "$work/reference/board" "${steps[@]}") ||
  fail "reference_board failed"

# Each step of the reference changes the board where it should, so that a
# match below cannot come from a step that did nothing.
differs() { ! cmp -s "$work/reference/board-$1.ppm" "$work/reference/board-$2.ppm"; }
differs 1 2 || fail "the reference's hover marked nothing"
differs 2 3 || fail "the reference's click removed nothing"
differs 3 4 || fail "the reference's undo changed nothing"
differs 5 6 || fail "the reference's Up key moved nothing"
differs 7 8 || fail "the reference's Space removed nothing"
differs 8 9 || fail "the reference's Ctrl+Z undid nothing"
differs 9 10 || fail "the reference's Ctrl+Shift+Z redid nothing"

shot="$work/shot.ppm"
offset=
expect_board() {
  local step=$1 what=$2 result
  for _ in $(seq 150); do
    import -window "$main" -depth 8 "$shot" 2>/dev/null || true
    if [ -s "$shot" ] && result=$(python3 "$here/compare_board.py" "$shot" "$work/reference/board-$step.ppm" \
        "$left" "$top" "$width" "$height" $offset); then
      offset=${offset:-$result}
      return 0
    fi
    sleep 0.1
  done
  cp "$shot" "${TMPDIR:-/tmp}/test-windows-window-$step.ppm" 2>/dev/null || true
  fail "$what: the board differs from the game's own ($result); the screen is in ${TMPDIR:-/tmp}/test-windows-window-$step.ppm"
}

expect_board 0 "the first sheet"
read -r ox oy <<<"$offset"
# Sound on (Ctrl+M), for the click's sound below.
keys_to "$main" ctrl+m
expect_board 1 "Ctrl+M"
xdotool mousemove --window "$main" $((gx + ox)) $((gy + oy))
expect_board 2 "hovering a group of $gsize"
xdotool click 1
expect_board 3 "a click on the group"
# The click's sound, pin.wav, reaches the sound card as it is in the file:
# its samples, byte for byte, at the start of what the card was given.
click_sound_heard() {
  python3 - "$work/unpacked/Kaitel32/data/media/pin.wav" "$sound" <<'PY'
import struct, sys
wave = open(sys.argv[1], "rb").read()
at = 12
while wave[at:at + 4] != b"data":
    at += 8 + struct.unpack("<I", wave[at + 4:at + 8])[0]
samples = wave[at + 8:at + 8 + struct.unpack("<I", wave[at + 4:at + 8])[0]]
try:
    heard = open(sys.argv[2], "rb").read()
except OSError:
    heard = b""
sys.exit(0 if samples and heard[:len(samples)] == samples else 1)
PY
}
for _ in $(seq 100); do click_sound_heard && break; sleep 0.1; done
click_sound_heard || fail "the click's sound did not reach the ALSA sink as pin.wav holds it"
xdotool click 3
expect_board 4 "the right button"
keys_to "$main" Right
expect_board 5 "the first key"
keys_to "$main" Up
expect_board 6 "the Up key"
keys_to "$main" Down
expect_board 7 "the Down key"
keys_to "$main" space
expect_board 8 "Space"
# The undo and redo keys of today's desktops, beside Ctrl+U and Ctrl+R.
keys_to "$main" ctrl+z
expect_board 9 "Ctrl+Z"
keys_to "$main" ctrl+shift+z
expect_board 10 "Ctrl+Shift+Z"

# Save and open through the file dialogs, a name typed into each.
keys_to "$main" ctrl+s
dialog=$(find_window '^Save As$') || fail "Ctrl+S showed no save dialog"
type_to "$dialog" saved.ktl
keys_to "$dialog" Return
for _ in $(seq 100); do [ -s saved.ktl ] && break; sleep 0.1; done
[ -s saved.ktl ] || fail "the save dialog wrote no saved.ktl"
if box=$(find_window '^Kaitel32$'); then keys_to "$box" Return; fi
cmp -s saved.ktl "$work/reference/saved.ktl" || fail "saved.ktl differs from the native build's"
keys_to "$main" ctrl+o
dialog=$(find_window '^Open$') || fail "Ctrl+O showed no open dialog"
type_to "$dialog" saved.ktl
keys_to "$dialog" Return
expect_board 12 "the game opened through Ctrl+O"
xdotool getwindowname "$main" | grep -q 'saved' || fail "the caption does not name the opened file"

# The close box's keys end the game, which writes its settings.
keys_to "$main" alt+F4
for _ in $(seq 200); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game" 2>/dev/null && fail "the game did not end on Alt+F4"
game=
[ -f Kaitel.ini ] || fail "the game wrote no Kaitel.ini at exit"
# Byte for byte, but for the program's folder, which each system names in
# its own way (Wine's drive Z: is the root).
sed "s|Z:$work/play/|$work/reference/|g" Kaitel.ini >"$work/Kaitel.ini.native-names"
if ! cmp -s "$work/Kaitel.ini.native-names" "$work/reference/Kaitel.ini"; then
  diff "$work/reference/Kaitel.ini" "$work/Kaitel.ini.native-names" >&2 || true
  fail "Kaitel.ini differs from the native build's"
fi
grep -q "Z:$work/play/" Kaitel.ini || fail "Kaitel.ini does not name the program's folder as Windows names it"

# A second start reads those settings; a third start while it runs only
# raises it and ends. The game number dialog, built from its template,
# takes a number typed into it and Enter presses its default button: the
# sheet is that number's. F1 opens the help viewer; Ctrl+X ends the game.
# The pointer off the board, so that it marks nothing there.
xdotool mousemove 1270 1015
"$wine" "$exe" </dev/null >>"$work/game.log" 2>&1 &
game=$!
main=$(find_window '#-?[0-9]+$') || fail "the second start showed no main window"
"$wine" "$exe" </dev/null >>"$work/game.log" 2>&1 &
second=$!
for _ in $(seq 200); do kill -0 "$second" 2>/dev/null || break; sleep 0.1; done
kill -0 "$second" 2>/dev/null && { kill "$second"; fail "a start beside a running game did not end"; }
[ "$(xdotool search --onlyvisible --name '#-?[0-9]+$' | wc -l)" -eq 1 ] || fail "a start beside a running game opened a window"
(cd "$work/reference" && rm -f Kaitel.ini &&
  "$reference" 12345 "$work/reference/chosen" "bitmap:$native/data/tiles/michi.bmp") || fail "reference_board failed"
differs_from() { ! cmp -s "$work/reference/$1.ppm" "$work/reference/$2.ppm"; }
differs_from chosen-0 chosen-1 || fail "the reference's michi tiles changed nothing"
windows_shown() { xdotool search --onlyvisible --name '' 2>/dev/null | wc -l; }
before=$(windows_shown)
keys_to "$main" ctrl+g
for _ in $(seq 100); do [ "$(windows_shown)" -gt "$before" ] && break; sleep 0.1; done
[ "$(windows_shown)" -gt "$before" ] || fail "Ctrl+G showed no game number dialog"
# The dialog has the keyboard, its number field selected.
xdotool type --delay 30 12345
xdotool key Return
for _ in $(seq 100); do xdotool getwindowname "$main" | grep -q '#12345$' && break; sleep 0.1; done
xdotool getwindowname "$main" | grep -q '#12345$' || fail "the game number dialog did not start game 12345"
cp "$work/reference/chosen-0.ppm" "$work/reference/board-chosen.ppm"
expect_board chosen "game 12345 from the game number dialog"
# The Bitmap command's dialog (the shell's, with tiles/ as a place) takes
# the pipe tiles by a name typed relative to the folder it opens in (Wine
# finds the names without regard to case).
keys_to "$main" alt+f
xdotool key Down Down Down Return
dialog=$(find_window '^Open$') || fail "File > Bitmap showed no file dialog"
sleep 0.5
type_to "$dialog" '..\unpacked\kaitel32\data\tiles\michi.bmp'
xdotool key Return
cp "$work/reference/chosen-1.ppm" "$work/reference/board-michi.ppm"
read -r _ left top width height < <(cd "$work/reference" && "$reference" 12345 plan "bitmap:$native/data/tiles/michi.bmp" | grep '^board')
expect_board michi "the pipe tiles from File > Bitmap"
keys_to "$main" F1
help=$(find_window '^Kaitel32 Help$') || fail "F1 opened no help viewer"
# The viewer stands for a help program of its own: closed by its own keys.
keys_to "$help" alt+F4
for _ in $(seq 100); do xdotool search --onlyvisible --name '^Kaitel32 Help$' >/dev/null 2>&1 || break; sleep 0.1; done
keys_to "$main" ctrl+x
for _ in $(seq 200); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game" 2>/dev/null && fail "the game did not end on Ctrl+X"
game=
echo "test-windows-window: passed in $(elapsed) s"
