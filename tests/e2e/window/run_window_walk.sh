#!/bin/sh
# Runs walk.script in a real window under Xvfb against a forgeon-service on a free loopback port,
# then checks every capture: 1280x720 pictures with content, and each editor change visible.
# Usage: run_window_walk.sh FORGEON SERVICE PNG_CHECK SCRIPT_DIR WORK_DIR
set -eu

forgeon=$1
service=$2
png_check=$3
scripts=$4
work=$5

. "$(dirname "$0")/../service.sh"
fresh_work_with_service "$service" "$work"

window_run "$forgeon" "$work" windowwalker01 "$scripts/walk.script"

for shot in start menu desert fog sky light; do
    "$png_check" size "$shot.png" 1280 720
done
"$png_check" differ start.png menu.png
"$png_check" differ menu.png desert.png
"$png_check" differ desert.png fog.png
"$png_check" differ fog.png sky.png
"$png_check" differ sky.png light.png

# Text fields: a second profile types into the form and the editor's description (fields.script),
# then the same profile opens the menu in a window wider than 16:9.
mkdir -p "$work/fields/data" "$work/fields/config"
xvfb-run -a -s "-screen 0 1600x720x24 -nolisten tcp" \
    "$forgeon" --data-dir "$work/fields/data" --config-dir "$work/fields/config" --device-id windowfields01 \
    --script "$scripts/fields.script"
xvfb-run -a -s "-screen 0 1600x720x24 -nolisten tcp" \
    "$forgeon" --window 1600x600 --data-dir "$work/fields/data" --config-dir "$work/fields/config" \
    --device-id windowfields01 --script "$scripts/wide.script"
"$png_check" size form.png 1280 720
"$png_check" size description.png 1280 720
"$png_check" size wide.png 1600 600
"$png_check" differ form.png description.png
echo "window walk passed"
