#!/usr/bin/env bash
# Two rules of the house:
# - The game's own code reaches the toolkit and the system only through
#   platform/: fail when a Qt, SDL or system header is included anywhere else.
# - The rules stand alone: engine/ includes only engine/ headers and the C++
#   standard library; whatever they call outside is declared in
#   engine/outward.h.
# - The rooms form layers: a room includes only its own headers and those of
#   the rooms below it, in the order platform < resources < engine < files <
#   sound < dialogs < window. What a lower room asks of a higher one it
#   declares in an outward header of its own, which the higher room defines.
#   tests/, bench/, fuzz/ and tools/ may include any room.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0

pattern='#include *<(Q[A-Za-z]*|SDL[^>]*|unistd\.h|sys/[^>]*|dirent\.h|fcntl\.h|pthread\.h|dlfcn\.h|X11/[^>]*)>'
if grep -rnE "$pattern" engine files window dialogs sound resources; then
  echo "Toolkit or system headers are included outside platform/." >&2
  status=1
fi

# The standard library's headers, C++ and the C ones in their <cxxx> form.
standard='algorithm|any|array|atomic|bit|bitset|cassert|cctype|cerrno|cfloat|charconv|chrono|cinttypes|climits|cmath|compare|concepts|cstddef|cstdint|cstdio|cstdlib|cstring|ctime|cwchar|deque|functional|initializer_list|iterator|limits|list|map|memory|new|numeric|optional|random|ranges|ratio|set|span|string|string_view|tuple|type_traits|unordered_map|unordered_set|utility|variant|vector'
while IFS= read -r line; do
  file=${line%%:*}
  rest=${line#*:}
  number=${rest%%:*}
  include=${rest#*:}
  if [[ $include =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"engine/[A-Za-z0-9_]+\.h\" ]]; then
    continue
  fi
  if [[ $include =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<($standard)\> ]]; then
    continue
  fi
  echo "$file:$number:$include" >&2
  status=2
done < <(grep -nH -E '^[[:space:]]*#[[:space:]]*include' engine/*.h engine/*.cpp)
if [ "$status" = 2 ]; then
  echo "engine/ includes something outside engine/ and the standard library; declare what the rules call in engine/outward.h." >&2
fi

rooms=(platform resources engine files sound dialogs window)
declare -A level
for i in "${!rooms[@]}"; do
  level[${rooms[$i]}]=$i
done
order=$(IFS='<'; echo "${rooms[*]}" | sed 's/</ < /g')
while IFS= read -r line; do
  file=${line%%:*}
  rest=${line#*:}
  number=${rest%%:*}
  include=${rest#*:}
  [[ $include =~ \"([A-Za-z0-9_]+)/ ]] || continue
  target=${BASH_REMATCH[1]}
  room=${file%%/*}
  [ -n "${level[$target]+set}" ] || continue
  if [ "${level[$target]}" -gt "${level[$room]}" ]; then
    echo "$file:$number: $room/ includes $target/, a room above it (rooms include only rooms below them: $order); declare what $room/ needs of $target/ in an outward header of $room/." >&2
    status=1
  fi
done < <(grep -rnH -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "${rooms[@]}")

if [ "$status" != 0 ]; then
  exit 1
fi
echo "Layer check passed: only platform/ includes toolkit and system headers; engine/ includes only engine/ and the standard library; the rooms include only rooms below them ($order)."
