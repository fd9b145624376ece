#!/usr/bin/env bash
# Builds the game and starts it. Records and settings live in the player's
# data folder, whatever folder this is run from.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bash "$here/scripts/install-deps.sh"
# The player's build has a folder of its own, so that ./test.sh (build-test/,
# build-null/, build-asan/) never reconfigures it and neither forces the other
# to rebuild.
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=Release \
  -DKAITEL_PLATFORM=qt -DKAITEL_TESTS=OFF -DKAITEL_BENCH=OFF -DKAITEL_SANITIZE=OFF >/dev/null
cmake --build "$here/build" -j"$(nproc)" --target kaitel32
folder="${XDG_DATA_HOME:-$HOME/.local/share}/kaitel32"
mkdir -p "$folder"
cd "$folder"
exec "$here/build/kaitel32"
