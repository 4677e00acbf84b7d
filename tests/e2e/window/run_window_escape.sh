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

rm -rf "$work"
mkdir -p "$work/service-files" "$work/data" "$work/config"
. "$(dirname "$0")/../service.sh"
start_service "$service" "$work"
cd "$work"

xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" \
    "$forgeon" --data-dir "$work/data" --config-dir "$work/config" --device-id windowcloser01 \
    --script "$scripts/escape.script"

previous=""
for shot in menu_list menu_question editor_list editor_paused editor_cartridge editor_after; do
    "$png_check" size "$shot.png" 1280 720
    [ -z "$previous" ] || "$png_check" differ "$previous.png" "$shot.png"
    previous=$shot
done
echo "window escape passed"
