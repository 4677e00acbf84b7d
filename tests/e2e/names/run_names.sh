#!/bin/sh
# Registers three players whose names are Arabic, Chinese and Russian, typed key by key, and checks
# that the preferences, the file names, a game-wide text file and the game package hold exactly
# the bytes typed. Usage: run_names.sh FORGEON SERVICE SCRIPT_DIR WORK_DIR
set -eu

forgeon=$1
service=$2
scripts=$3
work=$4

rm -rf "$work"
mkdir -p "$work/service-files"

. "$(dirname "$0")/../service.sh"
start_service "$service" "$work"

fail() {
    echo "$1" >&2
    exit 1
}

check() {  # check LANGUAGE NICK GAME ABOUT
    lang=$1 nick=$2 game=$3 about=$4
    device="names$lang"
    dir="$work/$lang"
    mkdir -p "$dir/data" "$dir/config"
    sed -e "s|@NICK@|$nick|g" -e "s|@GAME@|$game|g" -e "s|@ABOUT@|$about|g" \
        "$scripts/names.script.in" >"$dir/names.script"
    echo "== $lang"
    "$forgeon" --headless --data-dir "$dir/data" --config-dir "$dir/config" --device-id "$device" \
        --script "$dir/names.script"
    prefs="$dir/config/preferences.json"
    grep -qF "\"PLAYER_NICK\": \"$nick\"" "$prefs" || fail "$lang: the nickname is not stored as typed: $(cat "$prefs")"
    grep -qF "\"GAME_NAME\": \"$game\"" "$prefs" || fail "$lang: the game name is not stored as typed: $(cat "$prefs")"
    [ -f "$dir/data/${device}_GAME_LEVELS_0_$game" ] || fail "$lang: no level file named with the game name: $(ls "$dir/data")"
    printf '%s\n' "$about" | cmp -s - "$dir/data/${device}_gameDescription_$game" ||
        fail "$lang: the description file differs from what was typed"
    "$forgeon" dict dump "$dir/data/${device}_GAME_COMPLETE_$game" >"$dir/package.txt"
    grep -qF "$about" "$dir/package.txt" || fail "$lang: the package lost the description: $(cat "$dir/package.txt")"
    grep -q '?\{3,\}' "$dir/package.txt" && fail "$lang: the package holds question marks: $(cat "$dir/package.txt")"
    return 0
}

check arabic "صياد الليل" "مغامرة الصحراء" "الصحراء تنتظر البطل"
check chinese "森林里的猎人" "僵尸森林大冒险" "沙漠里的秘密，等你来发现"
check russian "Охотник" "Зомби в лесу" "Пустыня ждёт героя"
echo "names kept as typed"
