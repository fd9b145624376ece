#!/usr/bin/env bash
# Builds the game and runs every test: once normally (build-test/, which also
# holds the benchmarks), once on the null backend (build-null/) and once with
# the address and undefined-behaviour sanitizers (build-asan/); then builds it
# with clang and lints it (scripts/lint.sh, build-clang/); then the Windows
# build under Wine (build-windows/, build-windows-ui/) and the Debian package
# (build-package/). Also checks
# that only platform/ sees the toolkit and system headers, that engine/ sees
# only itself, that the shipped program carries no test hook and that the
# rule tests load no toolkit. Each build folder has its own options, given in
# full here, so that ./play.sh (build/) never switches them off and no
# switch of build type forces a full rebuild; a compiler warning fails the
# build, and a pass that finds no tests fails too. The last line adds up the
# tests of every pass: "total: N passed, N failed". The first failure stops
# the run (with a status other than 0), and the line still comes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"
bash scripts/install-deps.sh --tests
bash scripts/check-layers.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
# Read by the sanitized builds only.
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
common=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAITEL_TESTS=ON -DKAITEL_WARNINGS_AS_ERRORS=ON)

passed=0 failed=0
finished=() # "folder passed/run" of each pass whose tests ran
summary() {
  local status=$?
  [ "$status" -eq 0 ] || echo "test.sh failed (status $status); see above" >&2
  if [ ${#finished[@]} -gt 0 ]; then
    local list
    list=$(printf ', %s' "${finished[@]}")
    echo "passes: ${list:2}"
  fi
  echo "total: $passed passed, $failed failed"
}
trap summary EXIT

# One pass: configures and builds the folder with the options given, runs
# its tests and counts them from ctest's own summary.
run_pass() {
  local folder=$1 status=0
  shift
  cmake -S . -B "$folder" "${common[@]}" "$@" >/dev/null
  cmake --build "$folder" -j"$jobs"
  (cd "$folder" && ctest --no-tests=error --output-on-failure -j"$jobs") | tee "$folder/ctest.log" || status=$?
  count_pass "$folder"
  return "$status"
}

# Adds up a pass from the summary ctest left in its folder's ctest.log:
# "100% tests passed, 0 tests failed out of 87".
count_pass() {
  local folder=$1 counts lost run
  counts=$(sed -n 's/.*tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/\1 \2/p' "$folder/ctest.log" | tail -n 1)
  if [ -n "$counts" ]; then
    read -r lost run <<<"$counts"
    passed=$((passed + run - lost))
    failed=$((failed + lost))
    finished+=("$folder $((run - lost))/$run")
  fi
}

run_pass build-test -DKAITEL_PLATFORM=qt -DKAITEL_BENCH=ON -DKAITEL_SANITIZE=OFF
bash scripts/check-tiers.sh build-test

# The whole program and the rule tests on the null backend, without Qt or SDL.
run_pass build-null -DKAITEL_PLATFORM=null -DKAITEL_BENCH=OFF -DKAITEL_SANITIZE=OFF
bash scripts/check-tiers.sh build-null

run_pass build-asan -DKAITEL_PLATFORM=qt -DKAITEL_BENCH=OFF -DKAITEL_SANITIZE=ON

# The second compiler and the linter: clang with warnings as errors
# (build-clang/), the rule tests there, clang-tidy over the game's code.
bash scripts/lint.sh

# The Windows build (mingw-w64) under Wine: the rule, file and null-backend
# tiers (build-windows/), then the Windows program itself, unpacked from its
# zip and played with real events against the game's own drawing.
status=0
bash scripts/test-windows.sh || status=$?
count_pass build-windows
[ "$status" -eq 0 ] || exit "$status"
bash scripts/test-windows-window.sh

# The Debian package: built, inspected, lintian, and the unpacked game
# started from its desktop entry.
bash scripts/check-package.sh
