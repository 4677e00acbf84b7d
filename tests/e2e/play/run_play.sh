#!/bin/sh
# Builds a level in the editor and plays it as a person would, against a forgeon-service on a
# free loopback port: once standing still until the walkers kill the player (the lost panel),
# once leaving through the pause panel (nothing recorded), then to the win: the pistol taken from
# the ground, every walker shot (each comes back once), the won panel and the won level recorded.
# The end panels count the fight, and "Try again" and "Play again" open the level's introduction.
# Usage: run_play.sh FORGEON SERVICE SCRIPT_DIR WORK_DIR [--window]
set -eu

forgeon=$1
service=$2
scripts=$3
work=$4
mode=${5:-}

[ -n "${SKIP_BUILD:-}" ] || rm -rf "$work"
mkdir -p "$work/service-files" "$work/data" "$work/config"

. "$(dirname "$0")/../service.sh"
start_service "$service" "$work"

# The level is built headless; with --window only the win is played, in the window.
run() {
    echo "== $1"
    if [ "$mode" = "--window" ] && [ "$1" = win ]; then
        (cd "$work" && xvfb-run -a -s "-screen 0 1280x720x24" "$forgeon" --data-dir "$work/data" \
            --config-dir "$work/config" --device-id playdevice001 --script "$scripts/$1.script") >"$work/$1.out"
    else
        (cd "$work" && "$forgeon" --headless --data-dir "$work/data" --config-dir "$work/config" \
            --device-id playdevice001 --script "$scripts/$1.script") >"$work/$1.out"
    fi
}

# stats RUN: the end panel's counts that RUN dumped, as "enemies hits fired".
stats() {
    sed -n 's/.*TextLevelStats text="Level 1   Time [0-9][0-9]:[0-9][0-9]   Enemies beaten \([0-9]*\)   Hits \([0-9]*\) \/ \([0-9]*\)"$/\1 \2 \3/p' \
        "$work/$1.out" | head -n 1
}

[ -n "${SKIP_BUILD:-}" ] || run build_level
if [ "$mode" != "--window" ]; then
    run lose
    run pause
fi
if [ "$mode" != "--window" ]; then
    # Standing still: nothing fired, nothing beaten.
    [ "$(stats lose)" = "0 0 0" ] || { echo "the lost panel counts '$(stats lose)', expected '0 0 0'" >&2; exit 1; }
fi
if [ -e "$work/data/raceDoneList" ]; then
    echo "a lost or left level was recorded: $(cat "$work/data/raceDoneList")" >&2
    exit 1
fi
run win

entries=$(cat "$work/data/raceDoneList")
expected=$(printf '0#0\n0#1')
if [ "$entries" != "$expected" ]; then
    echo "raceDoneList holds '$entries', expected '$expected'" >&2
    exit 1
fi
# Two walkers, each back once: four beaten, each by at least one hit, and no more hits than shots.
set -- $(stats win)
if [ "${1:-}" != 4 ] || [ "${2:-0}" -lt 4 ] || [ "${3:-0}" -lt "${2:-0}" ]; then
    echo "the won panel counts '$*' (beaten, hits, fired): $(grep TextLevelStats "$work/win.out" || true)" >&2
    exit 1
fi
for shot in intro fight won; do
    [ -s "$work/$shot.png" ] || { echo "no capture $shot.png" >&2; exit 1; }
done
echo "play session passed"
