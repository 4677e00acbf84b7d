#!/bin/sh
# Runs view.script in a real window under Xvfb against a forgeon-service on a free loopback port,
# then checks the captures: 1280x720 pictures with content; the tour moved, the placed groups and
# the moved camera each show.
# Usage: run_view_window.sh FORGEON SERVICE PNG_CHECK SCRIPT_DIR WORK_DIR
set -eu

forgeon=$1
service=$2
png_check=$3
scripts=$4
work=$5

. "$(dirname "$0")/../service.sh"
fresh_work_with_service "$service" "$work"

window_run "$forgeon" "$work" viewplacer001 "$scripts/view.script"

for shot in tour_a tour_b empty placed moved; do
    "$png_check" size "$shot.png" 1280 720
done
"$png_check" differ tour_a.png tour_b.png
# Four figures of 1.8 m some 40 m away: a few thousand pixels.
"$png_check" differ empty.png placed.png 4
"$png_check" differ placed.png moved.png
records=$(grep -cE "ENEMY_SPAWN_DATA#POS_ON_SCENE=(8|14)@" "$work/data/viewplacer001_GAME_LEVELS_0_Markers")
[ "$records" = 2 ] || { echo "expected the records of positions 8 and 14, found $records" >&2; exit 1; }
echo "view session passed"
