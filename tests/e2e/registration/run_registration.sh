#!/bin/sh
# Runs the first-run scripts against a forgeon-service started on a free loopback port.
# Usage: run_registration.sh FORGEON SERVICE SCRIPT_DIR WORK_DIR
set -eu

forgeon=$1
service=$2
scripts=$3
work=$4

rm -rf "$work"
mkdir -p "$work/service-files" "$work/first/data" "$work/first/config" \
         "$work/second/data" "$work/second/config" "$work/refusals/data" "$work/refusals/config"

. "$(dirname "$0")/../service.sh"
start_service "$service" "$work"

# The default step, as a person's run: while a request is under way a headless run keeps pace
# with the wall clock, so the scripts' waits give the service the real time they stand for.
step=0.016666666666666666

run() {
    name=$1
    echo "== $name"
    "$forgeon" --headless --step "$step" --data-dir "$work/$name/data" --config-dir "$work/$name/config" \
        --device-id "device$name" --script "$scripts/$name.script"
}

# Keys of the profile; none may be left after a refused registration.
profile_keys="PLAYER_NICK GAME_NAME UNIQUE_IDENTIFIER LANGUAGE_CODE USE_LANGUAGE_CODE AVATAR_CODE PLAYER_PLATFORM countryCode"

no_profile_left() {
    prefs="$work/$1/config/preferences.json"
    [ -f "$prefs" ] || return 0
    for key in $profile_keys; do
        if grep -q "\"$key\"" "$prefs"; then
            echo "preference $key survived in $prefs:" >&2
            cat "$prefs" >&2
            return 1
        fi
    done
}

run refusals
no_profile_left refusals

run first
grep -q '"PLAYER_NICK"' "$work/first/config/preferences.json" || {
    echo "the first player's profile was not stored" >&2
    exit 1
}
run_again() {
    echo "== $1 again"
    "$forgeon" --headless --step "$step" --data-dir "$work/$1/data" --config-dir "$work/$1/config" \
        --device-id "device$1" --script "$scripts/$2.script"
}
run_again first restart

run second
no_profile_left second
echo "registration scripts passed"
