#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, when missing.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev libgl-dev
  qt6-l10n-tools qt6-translations-l10n
  libsdl2-mixer-dev timgm6mb-soundfont
  fonts-ipafont-gothic fonts-ipafont-mincho
  libgtest-dev libbenchmark-dev
)
case "${1:-}" in
  # scripts/lint.sh: clang, clang-tidy with its run-clang-tidy, and python3,
  # which picks the compile commands to lint.
  --tests) packages+=(xvfb xdotool x11-utils imagemagick desktop-file-utils appstream clang clang-tidy python3) ;;
  # scripts/measure-startup.sh and measure-actions.sh: a server, their event
  # probes (the action probe also sends input by XTest) and /usr/bin/time
  --measure) packages+=(xvfb libxcb1-dev libxcb-damage0-dev libxcb-xtest0-dev time) ;;
  # scripts/check-package.sh: dpkg-shlibdeps and dpkg-buildflags, lintian,
  # and the server, keys and screenshot of the installed game's run.
  --package) packages+=(dpkg-dev lintian xvfb xdotool imagemagick desktop-file-utils) ;;
  # The fuzz targets: clang with its libFuzzer and sanitizer runtimes.
  --fuzz) packages+=(clang libclang-rt-14-dev) ;;
  # scripts/test-windows.sh: the mingw-w64 cross compiler (its posix thread
  # model) and Wine, 64-bit, which runs the test programs.
  --windows) packages+=(g++-mingw-w64-x86-64 wine64 wine) ;;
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

# On a freshly booted machine the automatic updates may hold apt's locks for
# minutes: wait for them rather than fail. apt-get waits by itself for dpkg's
# lock (DPkg::Lock::Timeout), but not for those of the package lists and of
# the download folder, so a run that found one of those held is tried again
# until the same time is up. (sudo drops DEBIAN_FRONTEND from the
# environment; env keeps it.)
lock_seconds=${KAITEL_APT_LOCK_TIMEOUT:-900}
run_apt() {
  local deadline=$((SECONDS + lock_seconds)) errors status
  errors=$(mktemp)
  while :; do
    status=0
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
      apt-get -o DPkg::Lock::Timeout="$lock_seconds" "$@" 2>"$errors" || status=$?
    if [ $status -eq 0 ] || ! grep -q 'Could not get lock' "$errors" || [ $SECONDS -ge $deadline ]; then
      cat "$errors" >&2
      rm -f "$errors"
      return $status
    fi
    [ -n "${waited:-}" ] || echo "Waiting for another package manager to finish..." >&2
    waited=1
    sleep 5
  done
}
run_apt update -qq
run_apt install -y -qq --no-install-recommends "${missing[@]}"
