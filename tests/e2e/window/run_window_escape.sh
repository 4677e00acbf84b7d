#!/bin/sh
# Runs escape.script in a real window under Xvfb against a forgeon-service on a free loopback port,
# then checks the captures: 1280x720 pictures with content, each screen different from the last.
# Usage: run_window_escape.sh FORGEON SERVICE PNG_CHECK SCRIPT_DIR WORK_DIR
set -eu

forgeon=$1
service=$2
png_check=$3
scripts=$4
work=$5

. "$(dirname "$0")/../service.sh"
fresh_work_with_service "$service" "$work"

window_run "$forgeon" "$work" windowcloser01 "$scripts/escape.script"

previous=""
for shot in menu_list menu_question editor_list editor_paused editor_cartridge editor_after; do
    "$png_check" size "$shot.png" 1280 720
    [ -z "$previous" ] || "$png_check" differ "$previous.png" "$shot.png"
    previous=$shot
done
echo "window escape passed"
