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

. "$(dirname "$0")/../service.sh"
start_service "$service" "$work"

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
