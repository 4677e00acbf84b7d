#!/usr/bin/env bash
# Installs what the browser build needs (Debian's emscripten, Node.js and npm, Chromium for its
# tests, dpkg-dev for `apt-get source`) and lets apt fetch Debian's source packages, from which
# scripts/lib/web-deps.sh builds the dependency stack. Idempotent.
set -euo pipefail
. "$(dirname "$0")/lib/install-packages.sh"

packages=(emscripten chromium dpkg-dev xz-utils python3 cmake ninja-build make
  nlohmann-json3-dev libstb-dev libcli11-dev)

# The source stanza is the machine's own binary stanza with deb-src as its type, so it names
# whatever mirror the machine already uses.
add_source_stanzas() {
  local dir=/etc/apt/sources.list.d target sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  if grep -rqsE '^(deb-src |Types:.*deb-src)' /etc/apt/sources.list "$dir"; then return 1; fi
  if ls "$dir"/*.sources >/dev/null 2>&1; then
    target="$dir/forgeon-deb-src.sources"
    cat "$dir"/*.sources | awk 'BEGIN{RS=""; ORS="\n\n"} /(^|\n)Types:[^\n]*deb([ \n]|$)/' \
      | sed -E 's/^Types:.*/Types: deb-src/' | "${sudo_cmd[@]}" tee "$target" >/dev/null
  else
    target="$dir/forgeon-deb-src.list"
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | "${sudo_cmd[@]}" tee "$target" >/dev/null
  fi
  echo "Added Debian source stanzas in $target" >&2
}

# Node.js may come from elsewhere than Debian with npm inside it; Debian's npm would clash.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
install_missing "${packages[@]}"
if add_source_stanzas; then
  if [ "$(id -u)" -ne 0 ]; then sudo apt-get update -qq; else apt-get update -qq; fi
fi
