#!/bin/sh
# A game as its maker makes it and a player opens it in a browser: a new profile builds and saves a
# two-level game through the maker's menu; its data folder is packed as the request panel packs it;
# `forgeon build-game --platform WEB` turns that archive into the page's files; a loopback server
# serves them and browser.js plays them in Chromium. Skipped (77) where the web build or the
# browser's test tools are missing.
# Usage: run_web_game.sh FORGEON SERVICE E2E_DIR WORK_DIR
set -eu

forgeon=$1
service=$2
e2e=$3
work=$4

deps="${FORGEON_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/forgeon-web-deps}"
player="${FORGEON_WEB_PLAYER:-}"
if [ ! -f "$player/forgeon-web.wasm" ] || [ ! -d "$deps/node/node_modules/puppeteer-core" ] ||
    ! command -v node >/dev/null || ! command -v chromium >/dev/null; then
    echo "skipped: no web build (scripts/build-web.sh makes it) or no Node.js, puppeteer-core or Chromium" >&2
    exit 77
fi

rm -rf "$work"
mkdir -p "$work/service-files" "$work/data" "$work/config" "$work/out"
. "$e2e/service.sh"
start_service "$service" "$work"

echo "== build_game"
(cd "$work" && "$forgeon" --headless --data-dir "$work/data" --config-dir "$work/config" \
    --device-id webgamedevice01 --script "$e2e/request/build_game.script" >"$work/build_game.out" 2>&1) || {
    cat "$work/build_game.out" >&2; exit 1; }

echo "== pack and build for the web"
(cd "$work/data" && zip -q -j "$work/request.zip" ./*)
"$forgeon" build-game --archive "$work/request.zip" --uid webgamedevice01 --game Outbreak \
    --platform WEB --out "$work/out" >"$work/build.out"
bundle=$(tail -n 1 "$work/build.out")
[ "$bundle" = "Outbreak-web.tar.gz" ] || { echo "the builder named '$bundle'" >&2; exit 1; }
for file in index.html game.js game.data forgeon-web.js forgeon-web.wasm forgeon-web.data; do
    [ -s "$work/out/play/$file" ] && [ -s "$work/out/play/$file.gz" ] || { echo "no served $file" >&2; exit 1; }
done
tar tzf "$work/out/$bundle" | grep -q '^Outbreak-web/game.data$' || { echo "the archive lacks game.data" >&2; exit 1; }

echo "== the page in Chromium"
port_file="$work/http.port"
python3 -c '
import functools, http.server, sys
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
open(sys.argv[2], "w").write(str(server.server_port))
server.serve_forever()' "$work/out/play" "$port_file" >"$work/http.log" 2>&1 &
http_pid=$!
trap 'kill "$http_pid" "$service_pid" 2>/dev/null || true' EXIT INT TERM
tries=0
while [ ! -s "$port_file" ]; do
    tries=$((tries + 1))
    [ "$tries" -le 100 ] || { echo "the page server did not start" >&2; cat "$work/http.log" >&2; exit 1; }
    sleep 0.1
done
NODE_PATH="$deps/node/node_modules" node "$e2e/web/browser.js" "http://127.0.0.1:$(cat "$port_file")/index.html" \
    "$work/browser"
for shot in front fight levels-after-reload; do
    [ -s "$work/browser/$shot.png" ] || { echo "no capture $shot.png" >&2; exit 1; }
done
echo "web game passed"
