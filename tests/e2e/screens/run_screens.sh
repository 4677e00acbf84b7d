#!/bin/sh
# Runs screens.script in each language of LANGS (indices of the language drop-down, 0 to 8) against a
# forgeon-service on a free loopback port: every screen captured, its layout checked and its captions
# in the chosen language.
# Usage: run_screens.sh FORGEON SERVICE PNG_CHECK SCRIPT_DIR WORK_DIR LANGS...
set -eu

forgeon=$1
service=$2
png_check=$3
scripts=$4
work=$5
shift 5

rm -rf "$work"
mkdir -p "$work/service-files"
. "$(dirname "$0")/../service.sh"
start_service "$service" "$work"

for lang in "$@"; do
    run="$work/lang$lang"
    mkdir -p "$run/data" "$run/config"
    tag=$(printf "%s" ABCDEFGHI | cut -c$((lang + 1)))
    sed -e "s/@LANG@/$lang/g" -e "s/@TAG@/$tag/g" "$scripts/screens.script.in" >"$run/screens.script"
    echo "== language $lang"
    (cd "$run" && "$forgeon" --headless --data-dir "$run/data" --config-dir "$run/config" \
        --device-id "linguist0$lang" --script "$run/screens.script")
    for shot in "$run"/*.png; do "$png_check" size "$shot" 1280 720; done
done
echo "screens passed in languages $*"
