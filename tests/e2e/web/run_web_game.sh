#!/bin/sh
# A game as its maker makes it and a player opens it in a browser: a new profile builds and saves a
# two-level game through the maker's menu and asks for a WEB build on the request panel;
# forgeon-service's worker builds it with the real builder and serves it at the play address that
# builds.json gives; browser.js plays that page in Chromium. Skipped (77) where the web build or the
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
mkdir -p "$work/service-files" "$work/data" "$work/config"
. "$e2e/service.sh"
start_service "$service" "$work" --builder "$forgeon"

fail() {
    echo "$1" >&2
    exit 1
}

maker() {
    echo "== maker: $2"
    (cd "$work" && "$forgeon" --headless --data-dir "$work/data" --config-dir "$work/config" \
        --device-id webgamedevice01 --script "$1/$2.script" >"$work/$2.out" 2>&1) || { cat "$work/$2.out" >&2; exit 1; }
}

maker "$e2e/request" build_game
maker "$e2e/web" request_web

echo "== the service builds it"
list="$work/builds.json"
tries=0
while :; do
    curl -sf "$FORGEON_SERVICE_BASE_URL/_newapps/ForgeonNew/builds.json" >"$list" || fail "builds.json does not answer"
    grep -q '"state": "ready"' "$list" && break
    grep -q '"state": "failed"' "$list" && { cat "$list" >&2; fail "the build failed"; }
    tries=$((tries + 1))
    [ "$tries" -lt 1500 ] || { cat "$list" >&2; fail "the build did not become ready"; }
    sleep 0.2
done
grep -q '"platform": "WEB"' "$list" || fail "builds.json does not name the platform: $(cat "$list")"
play_url=$(sed -n 's/.*"play": "\([^"]*\)".*/\1/p' "$list")
case "$play_url" in
    "$FORGEON_SERVICE_BASE_URL"/play/*/) ;;
    *) fail "builds.json gives no play address: $(cat "$list")" ;;
esac
# The ready mail follows the build's end.
tries=0
until sqlite3 -batch -noheader "$work/service.db" "select body from outbox where subject like '%Ready%'" |
        grep -qF "$play_url"; do
    tries=$((tries + 1))
    [ "$tries" -lt 300 ] || fail "the ready mail does not give the play address: $(sqlite3 "$work/service.db" 'select body from outbox')"
    sleep 0.2
done

echo "== the page in Chromium"
NODE_PATH="$deps/node/node_modules" node "$e2e/web/browser.js" "$play_url" "$work/browser"
for shot in front fight levels-after-reload; do
    [ -s "$work/browser/$shot.png" ] || fail "no capture $shot.png"
done
echo "web game passed"
