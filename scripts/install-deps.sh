#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Trivolta need, if missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libgtk-3-dev zlib1g-dev
  libgtest-dev libbenchmark-dev
)
if [ "${1:-}" = "--tests" ]; then
  # Window tests under a virtual display, the fuzzers (clang's libFuzzer), dump checks, and the
  # checks of the installed manual page, desktop entry and MIME types.
  packages+=(clang libclang-rt-14-dev xvfb xdotool x11-apps x11-utils imagemagick python3
             groff-base desktop-file-utils shared-mime-info libglib2.0-bin)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
