#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, when missing.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev libgl-dev
  libsdl2-mixer-dev timgm6mb-soundfont
  fonts-ipafont-gothic fonts-ipafont-mincho
  libgtest-dev libbenchmark-dev
)
case "${1:-}" in
  # scripts/lint.sh: clang, clang-tidy with its run-clang-tidy, and python3,
  # which picks the compile commands to lint.
  --tests) packages+=(xvfb xdotool imagemagick desktop-file-utils appstream clang clang-tidy python3) ;;
  # scripts/measure-startup.sh: a server, its event probe and /usr/bin/time
  --measure) packages+=(xvfb libxcb1-dev libxcb-damage0-dev time) ;;
  # The fuzz targets: clang with its libFuzzer and sanitizer runtimes.
  --fuzz) packages+=(clang libclang-rt-14-dev) ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
else
  sudo=(sudo)
fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
