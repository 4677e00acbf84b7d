#!/bin/sh
# The look panels beside a live level in a real window under Xvfb, in English and German, at
# 1280x720 and at 1024x600, against a forgeon-service on a free loopback port: each capture has
# the window's size, its layout and captions pass, and the fog chosen in the panel changes the
# level in view behind it.
# Usage: run_look_panels.sh FORGEON SERVICE PNG_CHECK SCRIPT_DIR WORK_DIR
set -eu

forgeon=$1
service=$2
png_check=$3
scripts=$4
work=$5

. "$(dirname "$0")/../service.sh"
fresh_work_with_service "$service" "$work"

# in_window LANG W H FIRST|AGAIN: one run of the program in a WxH window of its own Xvfb server.
in_window() {
    lang=$1 width=$2 height=$3 opening=$4
    run="$work/lang$lang"
    mkdir -p "$run/data" "$run/config"
    size="${width}x$height"
    tag=$(printf "%s" ABCDEFGHI | cut -c$((lang + 1)))
    cat "$scripts/look_panels_$opening.script.in" "$scripts/look_panels.script.in" |
        sed -e "s/@LANG@/$lang/g" -e "s/@TAG@/$tag/g" -e "s/@SIZE@/$size/g" >"$run/look_$size.script"
    echo "== language $lang at $size"
    (cd "$run" && xvfb-run -a -s "-screen 0 ${size}x24 -nolisten tcp" \
        "$forgeon" --window "$size" --data-dir "$run/data" --config-dir "$run/config" \
        --device-id "painter00$lang" --script "$run/look_$size.script")
    for panel in light fog sky; do "$png_check" size "$run/look_${panel}_$size.png" "$width" "$height"; done
    "$png_check" differ "$run/look_light_$size.png" "$run/look_fog_$size.png"
}

for lang in 0 7; do
    in_window "$lang" 1280 720 first
    in_window "$lang" 1024 600 again
done
echo "look panels passed"
