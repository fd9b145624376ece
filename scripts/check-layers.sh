#!/usr/bin/env bash
# The game's own code reaches the toolkit and the system only through
# platform/: fail when a Qt, SDL or system header is included anywhere else.
set -euo pipefail
cd "$(dirname "$0")/.."
pattern='#include *<(Q[A-Za-z]*|SDL[^>]*|unistd\.h|sys/[^>]*|dirent\.h|fcntl\.h|pthread\.h|dlfcn\.h|X11/[^>]*)>'
if grep -rnE "$pattern" engine files window dialogs sound resources; then
  echo "Toolkit or system headers are included outside platform/." >&2
  exit 1
fi
echo "Layer check passed: only platform/ includes toolkit and system headers."
