#!/usr/bin/env bash
# Builds the game and starts it. Records and settings live in the player's
# data folder, whatever folder this is run from.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bash "$here/scripts/install-deps.sh"
# The player's build has a folder of its own, so that ./test.sh (build-test/,
# build-null/, build-asan/) never reconfigures it and neither forces the other
# to rebuild. Its output is shown only when it fails.
mkdir -p "$here/build"
log="$here/build/play-build.log"
echo "Building the game in $here/build ..."
if ! { cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=Release \
         -DKAITEL_PLATFORM=qt -DKAITEL_TESTS=OFF -DKAITEL_BENCH=OFF -DKAITEL_SANITIZE=OFF &&
       cmake --build "$here/build" -j"$(nproc)" --target kaitel32; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "The build failed (its output is above and in $log)." >&2
  exit 1
fi
folder="${XDG_DATA_HOME:-$HOME/.local/share}/kaitel32"
mkdir -p "$folder"
echo "Starting Kaitel32. Its settings and records (Kaitel.ini) and saved games (.ktl) are kept in $folder"
cd "$folder"
exec "$here/build/kaitel32"
