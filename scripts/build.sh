#!/usr/bin/env bash
# Configures (once) and builds one preset: scripts/build.sh [dev|release|asan|fuzz] [targets...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"; shift || true
"$(dirname "$0")/install-deps.sh"
[ -f "build/$preset/build.ninja" ] || cmake --preset "$preset" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build --preset "$preset" --target "$@"
else
  cmake --build --preset "$preset"
fi
