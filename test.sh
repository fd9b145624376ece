#!/usr/bin/env bash
# Builds the game and runs every test: once normally (build-test/, which also
# holds the benchmarks), once on the null backend (build-null/) and once with
# the address and undefined-behaviour sanitizers (build-asan/); then builds it
# with clang and lints it (scripts/lint.sh, build-clang/). Also checks
# that only platform/ sees the toolkit and system headers, that engine/ sees
# only itself, that the shipped program carries no test hook and that the
# rule tests load no toolkit. Each build folder has its own options, given in
# full here, so that ./play.sh (build/) never switches them off and no
# switch of build type forces a full rebuild; a compiler warning fails the
# build, and a pass that finds no tests fails too.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"
bash scripts/install-deps.sh --tests
bash scripts/check-layers.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
common=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAITEL_TESTS=ON -DKAITEL_WARNINGS_AS_ERRORS=ON)

cmake -S . -B build-test "${common[@]}" -DKAITEL_PLATFORM=qt -DKAITEL_BENCH=ON -DKAITEL_SANITIZE=OFF >/dev/null
cmake --build build-test -j"$jobs"
(cd build-test && ctest --no-tests=error --output-on-failure -j"$jobs")
bash scripts/check-tiers.sh build-test

# The whole program and the rule tests on the null backend, without Qt or SDL.
cmake -S . -B build-null "${common[@]}" -DKAITEL_PLATFORM=null -DKAITEL_BENCH=OFF -DKAITEL_SANITIZE=OFF >/dev/null
cmake --build build-null -j"$jobs"
(cd build-null && ctest --no-tests=error --output-on-failure -j"$jobs")
bash scripts/check-tiers.sh build-null

cmake -S . -B build-asan "${common[@]}" -DKAITEL_PLATFORM=qt -DKAITEL_BENCH=OFF -DKAITEL_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --no-tests=error --output-on-failure -j"$jobs")

# The second compiler and the linter: clang with warnings as errors
# (build-clang/), the rule tests there, clang-tidy over the game's code.
bash scripts/lint.sh
