#!/usr/bin/env bash
# Installs the Debian packages the build, the client and the tests need, and
# the library sources the build compiles. Idempotent: quiet and quick when
# everything is there.
set -euo pipefail

packages=(
  cmake make
  mingw-w64 g++-mingw-w64-i686-posix
  nasm dpkg-dev
  wine wine32:i386 fonts-wine
  xvfb metacity xdotool x11-utils imagemagick
  googletest nlohmann-json3-dev
  chromium python3
  # the end-to-end test against a real web framework's own sign-in
  python3-django
  clang libclang-rt-dev
  nsis
  # the benchmark's native floor: the host's libjpeg-turbo beside the engine's decoder
  gcc libc6-dev libjpeg62-turbo-dev
)

install_missing() {
  echo "setup: installing $*"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
  fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "$@" >/dev/null
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] || install_missing "${missing[@]}"
"$(dirname "${BASH_SOURCE[0]}")/setup-jpeg-source.sh"
