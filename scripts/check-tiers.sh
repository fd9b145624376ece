#!/usr/bin/env bash
# What the test tiers promise, checked on a finished build:
# - the shipped program carries no test hook: none of the functions
#   platform/test_hooks.h declares, and nothing the hook files
#   (platform/**/test_hooks*.cpp) define, such as their queues and logs;
# - the rule tests, the file tests and the rules' benchmark load no toolkit.
# Usage: scripts/check-tiers.sh [build folder]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
status=0
program="$build/kaitel32"

# Every function test_hooks.h declares: the name before the first "(" of
# each declaration at the top level of the header.
mapfile -t hooks < <(sed -n -E 's/^[A-Za-z_][A-Za-z0-9_:<>,*& ]*[ *&]([A-Za-z_][A-Za-z0-9_]*)\(.*/\1/p' \
  platform/test_hooks.h | sort -u)
if [ ${#hooks[@]} -lt 10 ]; then
  echo "found only ${#hooks[@]} functions in platform/test_hooks.h: the header's shape changed" >&2
  status=1
fi

# A symbol's name without its arguments' types.
bare_names() {
  sed -E 's/\(anonymous namespace\)/{anonymous}/g; s/ \[clone [^]]*\]//; s/\[abi:cxx11\]//g; s/\(.*//' | sort -u
}

if [ ! -x "$program" ]; then
  echo "no $program" >&2
  exit 1
fi
defined=$(nm -C --defined-only "$program" | sed -E 's/^[0-9a-f]* +[A-Za-z] +//' | bare_names)
for hook in "${hooks[@]}"; do
  if grep -qxF "$hook" <<<"$defined"; then
    echo "$program defines the test hook $hook" >&2
    status=1
  fi
done

# Whatever functions and data the hook files define under a name of their
# own, global or not (the compiler's lambdas and guards and the library
# templates they instantiate are no names of theirs).
shopt -s nullglob
helpers=()
for archive in "$build"/lib*hooks_files.a; do
  while IFS= read -r name; do
    [ -n "$name" ] && helpers+=("$name")
  done < <(nm -C --defined-only "$archive" 2>/dev/null | sed -n -E 's/^[0-9a-f]* +[TtDdBbRr] +//p' |
    grep -vE '\{lambda|^(std|Q[A-Za-z]*)::|^\.|guard variable|^_GLOBAL_|__static_initialization|^(typeinfo|vtable) ' |
    bare_names)
done
[ ${#helpers[@]} -gt 0 ] || { echo "no hook files' library in $build" >&2; status=1; }
for helper in "${helpers[@]}"; do
  if grep -qxF "$helper" <<<"$defined"; then
    echo "$program defines $helper of the hook files" >&2
    status=1
  fi
done

# A hook file's static data has no symbol; with debug information the
# program names every source it was compiled from.
if readelf -S "$program" | grep -q '\.debug_info'; then
  if readelf --debug-dump=info "$program" 2>/dev/null | grep -E 'DW_AT_name.*/test_hooks[^/]*\.cpp' >&2; then
    echo "$program is compiled from hook files." >&2
    status=1
  fi
fi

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

[ "$status" = 0 ] && echo "Tier check passed: kaitel32 defines none of the ${#hooks[@]} test hooks" \
  "nor the ${#helpers[@]} names of the hook files; the rule and file tests load no toolkit."
exit "$status"
