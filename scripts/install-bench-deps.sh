#!/usr/bin/env bash
# Installs the peers the service benchmarks measure against (wrk for the load, nginx serving the same
# files, sqlite3 to count what was stored), and valgrind, whose callgrind counts the engine's churn
# in instructions. Benchmarks only: CI's scripts/install-deps.sh does not list them.
set -euo pipefail

packages=(wrk nginx-light sqlite3 curl python3 valgrind unzip zip xvfb)

. "$(dirname "$0")/lib/install-packages.sh"
install_missing "${packages[@]}"
