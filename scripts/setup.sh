#!/usr/bin/env bash
# Installs the Debian packages the build, the client and the tests need.
# Idempotent: quiet and quick when everything is there.
set -euo pipefail

packages=(
  cmake make
  mingw-w64 g++-mingw-w64-i686-posix
  wine wine32:i386 fonts-wine
  xvfb xdotool x11-utils imagemagick
  googletest nlohmann-json3-dev
  chromium python3
  clang libclang-rt-dev
  nsis
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
