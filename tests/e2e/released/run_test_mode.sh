#!/bin/sh
# The maker's test of the complete game: a new profile builds and saves a one-level game with a
# description, a web site and a Twitter page; "Test Complete Game" opens the front page with them,
# captured headless, and the back button returns to the main menu.
# Usage: run_test_mode.sh FORGEON SERVICE SCRIPT_DIR WORK_DIR
set -eu

forgeon=$1
service=$2
scripts=$3
work=$4

rm -rf "$work"
mkdir -p "$work/service-files" "$work/data" "$work/config"

. "$(dirname "$0")/../service.sh"
start_service "$service" "$work"

for script in build_game test_mode; do
    echo "== $script"
    (cd "$work" && "$forgeon" --headless --data-dir "$work/data" --config-dir "$work/config" \
        --device-id testmodedevice01 --script "$scripts/$script.script")
done
for shot in front_page levels; do
    [ -s "$work/$shot.png" ] || { echo "no capture $shot.png" >&2; exit 1; }
done
echo "test mode passed"
