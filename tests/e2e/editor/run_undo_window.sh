#!/bin/sh
# Undo and redo in a real window under Xvfb, over three runs of the program on the same data and
# configuration folders, against a forgeon-service on a free loopback port. Between the runs the
# level file is kept, so the last undo can be checked byte for byte against the file before the
# change it takes back.
# Usage: run_undo_window.sh FORGEON SERVICE PNG_CHECK SCRIPT_DIR WORK_DIR
set -eu

forgeon=$1
service=$2
png_check=$3
scripts=$4
work=$5

. "$(dirname "$0")/../service.sh"
fresh_work_with_service "$service" "$work"

run() {
    echo "== $1"
    window_run "$forgeon" "$work" editorundo0001 "$scripts/$1.script"
}

level="$work/data/editorundo0001_GAME_LEVELS_0_Journal"

run undo_first
cp "$level" "$work/level-one-group"
run undo_second
if ! ls "$work/config/edit-journals/"*.journal >/dev/null 2>&1; then
    echo "no edit journal in the configuration folder" >&2
    exit 1
fi
run undo_third
if ! cmp "$work/level-one-group" "$level"; then
    echo "after the undos the level file is not the file from before the second group" >&2
    diff -u "$work/level-one-group" "$level" >&2 || true
    exit 1
fi
for shot in undone saved; do
    "$png_check" size "$shot.png" 1280 720
done
"$png_check" differ undone.png saved.png
echo "undo window session passed"
