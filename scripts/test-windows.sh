#!/usr/bin/env bash
# The Windows build's tests, under Wine: cross-builds the game with
# mingw-w64 (cmake/mingw-w64-x86_64.cmake) on the null backend with its
# tests (build-windows/), starts a wineserver of its own in a fresh prefix,
# runs every test program through ctest (scripts/wine-run.sh is the
# emulator, so the labels work as on Linux: ctest -L engine ...), stops the
# server and prints ctest's summary. Arguments go to ctest. Its status is
# ctest's.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash scripts/install-deps.sh --windows

folder=build-windows
jobs=$(nproc)
cmake -S . -B "$folder" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKAITEL_PLATFORM=null -DKAITEL_TESTS=ON -DKAITEL_BENCH=OFF -DKAITEL_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$folder" -j"$jobs"

# A prefix of its own, made before the tests start so that they do not all
# make it at once, and a server that stays: without it each program's
# server outlives the program and holds its output pipes open, and ctest
# waits for them.
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/kaitel-wine-XXXXXX")
export WINEPREFIX WINEDEBUG=-all
stop_server() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
}
trap stop_server EXIT
wineserver -p </dev/null >/dev/null 2>&1
bash scripts/wine-run.sh wineboot --init </dev/null >/dev/null 2>&1

status=0
(cd "$folder" && ctest --no-tests=error --output-on-failure -j"$jobs" "$@") >"$folder/ctest.log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  cat "$folder/ctest.log"
fi
# "100% tests passed, 0 tests failed out of 20" and the labels' times.
sed -n '/tests passed/,$p' "$folder/ctest.log"
exit "$status"
