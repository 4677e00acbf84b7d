#!/usr/bin/env bash
# Installs the peers the service benchmarks measure against (wrk for the load, nginx serving the same
# files, sqlite3 to count what was stored). Benchmarks only: CI's scripts/install-deps.sh does not list them.
set -euo pipefail

packages=(wrk nginx-light sqlite3 curl python3)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}" >&2
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
