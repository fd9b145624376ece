#!/usr/bin/env bash
# Builds the game and runs every test: once normally, once with the address
# and undefined-behaviour sanitizers. Also checks that only platform/ sees the
# toolkit and system headers, that engine/ sees only itself, that the shipped
# program carries no test hook and that the rule tests load no toolkit.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"
bash scripts/install-deps.sh --tests
bash scripts/check-layers.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")
bash scripts/check-tiers.sh build

# The whole program and the rule tests on the null backend, without Qt or SDL.
cmake -S . -B build-null -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAITEL_PLATFORM=null -DKAITEL_BENCH=OFF >/dev/null
cmake --build build-null -j"$jobs"
(cd build-null && ctest --output-on-failure -j"$jobs")
bash scripts/check-tiers.sh build-null

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAITEL_SANITIZE=ON -DKAITEL_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$jobs")
