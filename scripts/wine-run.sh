#!/usr/bin/env bash
# Runs a Windows program under 64-bit Wine: ctest's emulator for the
# cross-built test programs (cmake/mingw-w64-x86_64.cmake). Wine's own
# messages are silenced unless WINEDEBUG is set; WINEPREFIX and the
# wineserver are the caller's (scripts/test-windows.sh starts one that
# stays, so that the test programs' pipes close when they end).
set -euo pipefail
export WINEDEBUG=${WINEDEBUG:--all}
wine=$(command -v wine64 || true)
[ -n "$wine" ] || wine=/usr/lib/wine/wine64
exec "$wine" "$@"
