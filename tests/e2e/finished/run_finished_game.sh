#!/bin/sh
# The finished game, from the maker to a player, on one machine: the maker saves a two-level game
# and requests a desktop build through the request panel; forgeon-service's worker builds it with
# the real builder; the bundle is downloaded from the address builds.json gives, unpacked and run
# with its own launcher as a player would: level 0 open and level 1 locked, level 0 won, and after
# a restart level 1 open; then the same bundle in a window under Xvfb.
# Usage: run_finished_game.sh FORGEON SERVICE PNG_CHECK SCRIPT_DIR WORK_DIR
set -eu

forgeon=$1
service=$2
png_check=$3
scripts=$4
work=$5

rm -rf "$work"
mkdir -p "$work/service-files" "$work/data" "$work/config" "$work/player/home"

. "$(dirname "$0")/../service.sh"
start_service "$service" "$work" --builder "$forgeon"
FORGEON_MAKER_WEB_URL="https://maker.test/forgeon"
export FORGEON_MAKER_WEB_URL

fail() {
    echo "$1" >&2
    exit 1
}

maker() {
    echo "== maker: $1"
    if ! (cd "$work" && "$forgeon" --headless --data-dir "$work/data" --config-dir "$work/config" \
            --device-id finisheddevice1 --script "$scripts/../request/$1.script" >"$work/$1.out" 2>"$work/$1.err"); then
        cat "$work/$1.out" "$work/$1.err" >&2
        exit 1
    fi
}

maker build_game
maker request

echo "== the service builds it"
list="$work/builds.json"
tries=0
while :; do
    curl -sf "$FORGEON_SERVICE_BASE_URL/_newapps/ForgeonNew/builds.json" >"$list" || fail "builds.json does not answer"
    grep -q '"state": "ready"' "$list" && break
    if grep -q '"state": "failed"' "$list"; then
        cat "$list" >&2
        fail "the build failed"
    fi
    tries=$((tries + 1))
    [ "$tries" -lt 600 ] || { cat "$list" >&2; fail "the build did not become ready"; }
    sleep 0.2
done
grep -q '"platform": "LINUX"' "$list" || fail "builds.json does not name the platform: $(cat "$list")"
bundle_url=$(sed -n 's/.*"bundle": "\([^"]*\)".*/\1/p' "$list")
[ -n "$bundle_url" ] || fail "builds.json gives no bundle address: $(cat "$list")"
case "$bundle_url" in
    */Outbreak-linux-x86_64.tar.gz) ;;
    *) fail "the bundle is named $bundle_url" ;;
esac

echo "== a player downloads and unpacks it"
curl -sf -o "$work/player/bundle.tar.gz" "$bundle_url" || fail "the bundle does not download from $bundle_url"
(cd "$work/player" && tar xzf bundle.tar.gz)
launcher="$work/player/Outbreak-linux-x86_64/play"
[ -x "$launcher" ] || fail "the bundle has no launcher"

home="$work/player/home"
# player NAME COMMAND...: a run in the player's own home, as a person starts the game.
player() {
    name=$1
    shift
    echo "== player: $name"
    if ! (cd "$work/player" && HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
            "$@" >"$work/player-$name.out" 2>"$work/player-$name.err"); then
        cat "$work/player-$name.out" "$work/player-$name.err" >&2
        exit 1
    fi
}
player first "$launcher" --headless --script "$scripts/play_first.script"
player again "$launcher" --headless --script "$scripts/play_again.script"
player window xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" "$launcher" --script "$scripts/front_window.script"
for shot in front_page levels; do
    "$png_check" size "$work/player/$shot.png" 1280 720
done
"$png_check" differ "$work/player/front_page.png" "$work/player/levels.png"
echo "finished game passed"
