#!/bin/sh
# The level's look edited over three runs on the same folders, against a forgeon-service on a free
# loopback port: after the fog's changes are undone the level file is byte for byte the file the
# first run left, Ctrl+S leaves the editor's camera where it stood, and the save panel reads as
# sentences with the stored entries only behind its "Details" switch.
# Usage: run_look.sh FORGEON SERVICE SCRIPT_DIR WORK_DIR
set -eu

forgeon=$1
service=$2
scripts=$3
work=$4

. "$(dirname "$0")/../service.sh"
fresh_work_with_service "$service" "$work"

run() {
    echo "== $1"
    "$forgeon" --headless --data-dir "$work/data" --config-dir "$work/config" \
        --device-id editorlook001 --script "$scripts/$1.script" >"$work/$1.out"
    cat "$work/$1.out"
}

level="$work/data/editorlook001_GAME_LEVELS_0_Misty"

run look_first
cp "$level" "$work/level-as-created"
run look_second
if ! cmp "$work/level-as-created" "$level"; then
    echo "after the undos the level file is not the file the first run left" >&2
    diff -u "$work/level-as-created" "$level" >&2 || true
    exit 1
fi
run look_third
grep '^EditorCamera' "$work/look_third.out" >"$work/camera.txt"
if [ "$(wc -l <"$work/camera.txt")" -ne 2 ] || [ "$(sort -u "$work/camera.txt" | wc -l)" -ne 1 ]; then
    echo "Ctrl+S moved the camera (or it was not dumped twice):" >&2
    cat "$work/camera.txt" >&2
    exit 1
fi
grep -q 'position=(' "$work/camera.txt" || { echo "the dump shows no camera position" >&2; exit 1; }
# The save panel's dump: sentences only, and the stored entries once "Details" is on.
sed -n '/^PanelSaveGame$/,/^PanelSaveGameScrollViewRoot/p' "$work/look_third.out" | sed '$d' >"$work/summary.txt"
sed -n '/^PanelSaveGameScrollViewRoot/,$p' "$work/look_third.out" >"$work/details.txt"
if grep -q 'text="[A-Z_]*=' "$work/summary.txt" || ! grep -q 'text="Environment: Forest"' "$work/summary.txt"; then
    echo "the save panel shows stored entries without Details, or no sentences:" >&2
    cat "$work/summary.txt" >&2
    exit 1
fi
grep -q 'text="SCENE_NAME_TYPE=FOREST"' "$work/details.txt" || {
    echo "with Details on the save panel does not show the stored entries:" >&2
    cat "$work/details.txt" >&2
    exit 1
}
echo "editor look session passed"
