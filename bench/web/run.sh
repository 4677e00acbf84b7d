#!/bin/sh
# The browser build's benchmark rows for scripts/bench.sh: a 20-walker fight (bench/web/fight20,
# level 0 of the released test game with four groups of five walkers) played in headless Chromium
# with SwiftShader, its p99 frame interval against the 33 ms of a 30 fps frame, at the desktop
# browser's 1280x720 and at a phone's 390x844 with three device pixels to the CSS pixel.
# Prints "ROW|..." lines (bench/BenchRow.h); says why and prints none where the web build
# (scripts/build-web.sh), Node.js, puppeteer-core or Chromium is missing.
#   bench/web/run.sh WORK_DIR
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$1
deps="${FORGEON_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/forgeon-web-deps}"
player="${FORGEON_WEB_PLAYER:-$root/build/web/src}"
if [ ! -f "$player/forgeon-web.wasm" ] || [ ! -d "$deps/node/node_modules/puppeteer-core" ] ||
    ! command -v node >/dev/null || ! command -v chromium >/dev/null; then
    echo "no web build (scripts/build-web.sh makes it) or no Node.js, puppeteer-core or Chromium: no browser rows" >&2
    exit 0
fi
game="$work/fight20"
"$here/stage_game.sh" "$player" "$here/fight20/delivered_lines.txt" "$root/tests/e2e/released/game/resources" "$game" 2>/dev/null

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$game" >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null' EXIT
tries=0
until python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -lt 100 ] || { echo "the page server did not start" >&2; exit 1; }
    sleep 0.1
done

row() {  # row WHAT SCREEN
    result=$(NODE_PATH="$deps/node/node_modules" node "$here/frame_times.js" "http://127.0.0.1:$port/" \
        "$here/fight20.script" 10 "$2")
    echo "$2: $result" >&2
    python3 - "$1" "$result" <<'PY'
import json, sys
what, result = sys.argv[1], json.loads(sys.argv[2])
p99 = result["interval"]["p99"]
ratio = p99 / 33.0
print(f"ROW|{what} ({result['canvas']} canvas, p50 {result['interval']['p50']:.0f} ms)|{p99:.1f} ms|33 ms|{ratio:.2f}|<= 1.00|{'PASS' if ratio <= 1 else 'FAIL'}")
PY
}
row "browser, 20-walker fight, p99 frame, 1280x720" 1280x720@1
row "browser, 20-walker fight, p99 frame, phone 390x844 at 3x" 390x844@3
