#!/bin/sh
# Builds a level in the editor as a person would, against a forgeon-service on a free loopback
# port, then checks the level file and the game package entry by entry, reopens and deletes it.
# Usage: run_editor.sh FORGEON SERVICE SCRIPT_DIR WORK_DIR
set -eu

forgeon=$1
service=$2
scripts=$3
work=$4

rm -rf "$work"
mkdir -p "$work/service-files" "$work/data" "$work/config"

"$service" --listen 127.0.0.1:0 --db "$work/service.db" --files "$work/service-files" \
    >"$work/service.out" 2>"$work/service.err" &
service_pid=$!
trap 'kill "$service_pid" 2>/dev/null || true; wait "$service_pid" 2>/dev/null || true' EXIT INT TERM

port=""
tries=0
while [ -z "$port" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ]; then
        echo "forgeon-service did not report its port" >&2
        exit 1
    fi
    port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9][0-9]*\)$/\1/p' "$work/service.out" 2>/dev/null || true)
    [ -n "$port" ] || sleep 0.1
done
FORGEON_SERVICE_BASE_URL="http://127.0.0.1:$port"
export FORGEON_SERVICE_BASE_URL

# The default step: while a request is under way the run keeps pace with the wall clock.
run() {
    echo "== $1"
    "$forgeon" --headless --data-dir "$work/data" --config-dir "$work/config" \
        --device-id editordevice01 --script "$scripts/$1.script"
}

run session

level="$work/data/editordevice01_GAME_LEVELS_0_Zombies"
if ! diff -u "$scripts/expected_level.txt" "$level"; then
    echo "the level file differs from the expected entries" >&2
    exit 1
fi
"$forgeon" dict dump "$work/data/editordevice01_GAME_COMPLETE_Zombies" >"$work/package.txt"
if ! diff -u "$scripts/expected_package.txt" "$work/package.txt"; then
    echo "the game package differs from the expected entries" >&2
    exit 1
fi

run reopen
echo "editor session passed"
