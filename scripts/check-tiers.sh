#!/usr/bin/env bash
# What the test tiers promise, checked on a finished build:
# - the shipped program carries no test hook (answer queues, logs);
# - the rule tests, the file tests and the rules' benchmark load no toolkit.
# Usage: scripts/check-tiers.sh [build folder]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
status=0

if nm "$build/kaitel32" | grep -q Queue; then
  echo "$build/kaitel32 carries test hooks:" >&2
  nm -C "$build/kaitel32" | grep Queue >&2
  status=1
fi

shopt -s nullglob
programs=("$build"/test_rules_* "$build"/test_files_* "$build"/kaitel_bench)
for program in "${programs[@]}"; do
  [ -x "$program" ] || continue
  if ldd "$program" | grep -Ei 'libQt|libSDL'; then
    echo "$program loads a toolkit library." >&2
    status=1
  fi
done
[ ${#programs[@]} -gt 0 ] || { echo "no rule tests in $build" >&2; status=1; }
files=("$build"/test_files_*)
[ ${#files[@]} -gt 0 ] || { echo "no file-value tests in $build" >&2; status=1; }

[ "$status" = 0 ] && echo "Tier check passed: no test hooks in kaitel32; the rule and file tests load no toolkit."
exit "$status"
