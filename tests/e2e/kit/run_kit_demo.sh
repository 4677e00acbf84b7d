#!/bin/sh
# Plays the kit demo scene with kit_demo.script, headless or in a window under Xvfb, and checks the
# captures: full-size pictures with content, each moment looking different from the one before.
# Usage: run_kit_demo.sh FORGEON PNG_CHECK SCRIPT WORK_DIR headless|window SHOT...
set -eu

forgeon=$1
png_check=$2
script=$3
work=$4
mode=$5
shift 5
shots="$*"

rm -rf "$work"
mkdir -p "$work/data" "$work/config"
cd "$work"

if [ "$mode" = window ]; then
    launch="xvfb-run -a -s \"-screen 0 1280x720x24 -nolisten tcp\" \"$forgeon\""
else
    launch="\"$forgeon\" --headless"
fi
eval "$launch" --scene KitDemoScene --data-dir "$work/data" --config-dir "$work/config" \
    --device-id kitdemo01 --script "$script"

# Each moment must look different from the one before it.
previous=
for shot in $shots; do
    "$png_check" size "$shot.png" 1280 720
    [ -z "$previous" ] || "$png_check" differ "$previous.png" "$shot.png"
    previous=$shot
done
echo "kit demo passed ($mode)"
