#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Trivolta need, if missing.
#   install-deps.sh            the Linux build
#   install-deps.sh --windows  also the mingw-w64 cross-build of the Windows program
#   install-deps.sh --tests    everything the test command needs (both builds and Wine)
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libx11-dev libgtk-3-dev zlib1g-dev
  libgtest-dev libbenchmark-dev
)
windows=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev)
case "${1:-}" in
  "") ;;
  --windows) packages+=("${windows[@]}") ;;
  --tests)
    # Window tests under a virtual display (with python3-xlib for file drops), the fuzzers
    # (clang's libFuzzer), dump checks, the checks of the installed manual page, desktop entry
    # and MIME types, and the Windows program under Wine. No core X fonts: the message boxes
    # are GTK dialogs, which must appear on a display that has none.
    packages+=(clang libclang-rt-14-dev xvfb xdotool x11-apps x11-utils imagemagick python3 python3-xlib
               groff-base desktop-file-utils shared-mime-info libglib2.0-bin)
    packages+=("${windows[@]}" wine64)
    ;;
  *) echo "usage: $0 [--windows | --tests]" >&2; exit 2 ;;
esac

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
