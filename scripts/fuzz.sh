#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang (libFuzzer, address and
# undefined-behaviour sanitizers) and runs each for the given number of
# seconds (default 600) on its seed corpus. Fails on any finding: a crash,
# a sanitizer report, a broken rule, a hang or runaway memory. Findings are
# left in build-fuzz/findings/<target>/.
#
#   scripts/fuzz.sh [seconds] [target...]     e.g. scripts/fuzz.sh 3600 settings_rewrite
#   FUZZ_JOBS=3 scripts/fuzz.sh               targets run side by side (default 2)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
seconds=${1:-600}
shift || true
all=(dib_decode tile_bitmap cp932 settings_lookups load_settings settings_rewrite record_tables saved_game)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")
jobs=${FUZZ_JOBS:-2}

bash scripts/install-deps.sh --fuzz
build=build-fuzz
# The targets that run the whole program use the null backend: no toolkit.
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAITEL_FUZZ=ON \
  -DKAITEL_PLATFORM=null -DKAITEL_TESTS=OFF -DKAITEL_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_one() {
  local name=$1
  # Absolute: the targets that start the program move to a folder of their own.
  local corpus=$here/$build/corpus/$name findings=$here/$build/findings/$name
  mkdir -p "$corpus" "$findings"
  # The seeds stay as they are; what the run learns grows beside them.
  local status=0
  "$build/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "$here/fuzz/corpus/$name" \
    >"$build/fuzz_$name.log" 2>&1 || status=$?
  local line
  line=$(grep -E '^#[0-9]+.*(DONE|pulse|NEW|REDUCE)' "$build/fuzz_$name.log" | tail -1 || true)
  local runs
  runs=$(grep -E '^stat::number_of_executed_units' "$build/fuzz_$name.log" | awk '{print $2}' || true)
  if [ $status -eq 0 ]; then
    echo "fuzz_$name: clean, ${runs:-?} runs in ${seconds} s; last: ${line:-}"
  else
    echo "fuzz_$name: FINDING (exit $status), see $build/fuzz_$name.log and $findings/" >&2
  fi
  return $status
}

failed=0
pids=()
names=()
for name in "${targets[@]}"; do
  run_one "$name" &
  pids+=($!)
  names+=("$name")
  if [ ${#pids[@]} -ge "$jobs" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do
  wait "$pid" || failed=1
done
[ $failed -eq 0 ] && echo "Every fuzz target ran clean for $seconds s."
exit $failed
