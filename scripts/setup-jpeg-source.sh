#!/usr/bin/env bash
# Unpacks libjpeg-turbo's Debian source package into the dependency cache
# (default .deps/ in the repo, never committed), which the build compiles for
# Windows. Quiet and quick when it is already there.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
deps=${VELMORA_DEPS_DIR:-$root/.deps}
target=$deps/libjpeg-turbo
[ -f "$target/.velmora-ready" ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo

# A deb-src twin of the machine's own entry for its release, so that the
# source comes from the same mirror and suite as its binary packages.
add_source_entry() {
  local codename file
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  [ -n "$codename" ] || { echo "setup: no release codename in /etc/os-release" >&2; return 1; }
  shopt -s nullglob
  for file in /etc/apt/sources.list.d/*.sources; do
    awk -v suite="$codename" '
      BEGIN { RS = ""; ORS = "\n\n" }
      /(^|\n)Types:[^\n]*deb/ && /(^|\n)Suites:[^\n]*/ {
        split($0, lines, "\n"); keep = 0; out = "Types: deb-src"
        for (i in lines) {
          if (lines[i] ~ /^Suites:/ && (" " lines[i] " ") ~ (" " suite " ")) keep = 1
          if (lines[i] ~ /^(URIs|Components|Signed-By):/) out = out "\n" lines[i]
        }
        if (keep) print out "\nSuites: " suite
      }' "$file"
  done
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    awk -v suite="$codename" '$1 == "deb" {
        for (i = 2; i <= NF; ++i) if ($i == suite) { $1 = "deb-src"; print; next } }' "$file"
  done
}

if ! apt-get source --print-uris libjpeg-turbo >/dev/null 2>&1; then
  entry=$(add_source_entry)
  [ -n "$entry" ] || { echo "setup: found no apt source to take libjpeg-turbo's source from" >&2; exit 1; }
  case $entry in
    Types:*) list=/etc/apt/sources.list.d/velmora-deb-src.sources ;;
    *) list=/etc/apt/sources.list.d/velmora-deb-src.list ;;
  esac
  echo "setup: adding $list for libjpeg-turbo's source"
  printf '%s\n' "$entry" | $sudo tee "$list" >/dev/null
  $sudo apt-get update -qq
fi

echo "setup: fetching libjpeg-turbo's source into $deps"
rm -rf "$target" "$deps/libjpeg-turbo.fetch"
mkdir -p "$deps/libjpeg-turbo.fetch"
(cd "$deps/libjpeg-turbo.fetch" && apt-get source -qq libjpeg-turbo >/dev/null 2>&1)
unpacked=$(find "$deps/libjpeg-turbo.fetch" -mindepth 1 -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n 1)
[ -n "$unpacked" ] && [ -f "$unpacked/CMakeLists.txt" ] || { echo "setup: libjpeg-turbo's source did not unpack" >&2; exit 1; }
mv "$unpacked" "$target"
rm -rf "$deps/libjpeg-turbo.fetch"
touch "$target/.velmora-ready"
