#!/usr/bin/env bash
# Builds the released game for the browser (preset web): installs Debian's emscripten and what the
# build needs, builds the dependency stack from Debian's source packages once into
# $FORGEON_WEB_DEPS (default ~/.cache/forgeon-web-deps; later runs reuse it), then the program.
#   scripts/build-web.sh [targets...]    output: build/web/src/forgeon-web.{js,wasm,data}, index.html
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-web-deps.sh
scripts/lib/web-deps.sh
[ -f build/web/build.ninja ] || cmake --preset web >/dev/null
if [ $# -gt 0 ]; then
  cmake --build --preset web --target "$@"
else
  cmake --build --preset web
fi
