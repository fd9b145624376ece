#!/usr/bin/env bash
# The second compiler and the linter. Builds the game, its tests and the
# benchmarks with clang in build-clang/ (warnings fail the build, as with
# GCC), runs the rule and file tests there, then runs clang-tidy's checks of
# .clang-tidy over the game's own sources (engine/, files/, window/,
# dialogs/, sound/, resources/, platform/; not the tests, the tools or the
# generated code) and fails on any finding. A check switched off says why
# in .clang-tidy; a NOLINT says why on its line.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy

# Neither optimiser nor debug information to wait for: this build is only
# compiled and its rule and file tests run, and clang's warnings do not
# depend on either.
CC=clang CXX=clang++ cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DKAITEL_TESTS=ON \
  -DKAITEL_WARNINGS_AS_ERRORS=ON -DKAITEL_PLATFORM=qt -DKAITEL_BENCH=ON -DKAITEL_SANITIZE=OFF \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' build-clang/CMakeCache.txt)
if [[ $(basename "$compiler") != clang++* ]]; then
  echo "build-clang/ was configured with $compiler, not clang++; remove it and run again." >&2
  exit 1
fi
cmake --build build-clang -j"$jobs"
(cd build-clang && ctest --no-tests=error --output-on-failure -j"$jobs" -L 'engine|files')

# One compile command for each of the game's sources, the hook files
# (platform/**/test_hooks*.cpp) among them.
rooms='engine|files|window|dialogs|sound|resources|platform'
mkdir -p build-clang/tidy
python3 - "$here" "$rooms" build-clang/compile_commands.json build-clang/tidy/compile_commands.json <<'PY'
import json, os, re, sys
root, rooms, source, target = sys.argv[1:]
chosen = {}
for entry in json.load(open(source)):
    path = os.path.normpath(os.path.join(entry['directory'], entry['file']))
    relative = os.path.relpath(path, root)
    if not re.match(r'(%s)/' % rooms, relative):
        continue
    chosen.setdefault(relative, entry)
json.dump(list(chosen.values()), open(target, 'w'), indent=1)
print(f'clang-tidy: {len(chosen)} sources')
PY
log=build-clang/tidy/findings.log
status=0
run-clang-tidy -quiet -p build-clang/tidy -j "$jobs" -header-filter="^$here/($rooms)/" >"$log" 2>&1 || status=$?
# Without its colours, which run-clang-tidy asks for.
sed -i 's/\x1b\[[0-9;]*m//g' "$log"
findings=$(grep -E '^/[^ ]+:[0-9]+:[0-9]+: (warning|error):' "$log" | sort -u || true)
if [ -n "$findings" ] || [ "$status" != 0 ]; then
  cat "$log" >&2
  echo "clang-tidy found $(printf '%s' "$findings" | grep -c . || true) finding(s) (run-clang-tidy exit $status):" >&2
  printf '%s\n' "$findings" >&2
  exit 1
fi
echo "Lint passed: clang builds without a warning, the rule and file tests pass, clang-tidy finds nothing."
