#!/bin/sh
# Builds and saves a two-level game, then asks a forgeon-service on a free loopback port for a
# desktop build as a person would, and checks what reached the service: the recorded request with
# its fields and description, the uploaded archive's entries, the confirmation mail in the
# service's outbox, and a second request within six hours refused with the time that remains.
# Usage: run_request.sh FORGEON SERVICE SCRIPT_DIR WORK_DIR
set -eu

forgeon=$1
service=$2
scripts=$3
work=$4

rm -rf "$work"
mkdir -p "$work/service-files" "$work/data" "$work/config"

. "$(dirname "$0")/../service.sh"
start_service "$service" "$work"
# The maker's address that the mail carries is a setting.
FORGEON_MAKER_WEB_URL="https://maker.test/forgeon"
export FORGEON_MAKER_WEB_URL

# While a request is under way a headless run keeps pace with the wall clock.
step=0.016666666666666666

run() {
    echo "== $1"
    if ! (cd "$work" && "$forgeon" --headless --step "$step" --data-dir "$work/data" --config-dir "$work/config" \
            --device-id requestdevice01 --script "$scripts/$1.script" >"$work/$1.out" 2>"$work/$1.err"); then
        cat "$work/$1.out" "$work/$1.err" >&2
        exit 1
    fi
}

fail() {
    echo "$1" >&2
    exit 1
}

db() { sqlite3 -batch -noheader "$work/service.db" "$1"; }

run build_game
run request

game=Outbreak
package=$(cd "$work/data" && ls -- *_GAME_COMPLETE_$game)
uid=${package%%_GAME_COMPLETE_$game}
archive="${uid}_${game}_KelCompressed.zip"
[ -f "$work/data/${uid}_GAME_LEVELS_1_$game" ] || fail "the game has no level 1"

# The recorded request, field by field.
[ "$(db 'select count(*) from build_requests')" = 1 ] || fail "expected one recorded request: $(db 'select * from build_requests')"
recorded=$(db "select name, data_file_name, game_type, country, description, scene_name, unique_id, game_name, user_icon, jobdone, builded, email from build_requests")
expected="Builder|$archive|0|XX|TYPE=LINUX\$SANDBOX=Unknown\$GENERIC=NULL\$IPADDR=127.0.0.1\$VERSION=1.0\$BUILD=3\$BUNDLEID=com.example.outbreak\$NONE=N|NULL|$uid|$game|NULL|0|0|builder@example.com"
[ "$recorded" = "$expected" ] || fail "recorded request
  $recorded
expected
  $expected"

# The uploaded archive holds every top-level file of the data folder, named by its full path
# without the leading slash.
stored="$work/service-files/gamesDataFiles/$archive"
[ -f "$stored" ] || fail "the service holds no $archive"
cmp -s "$stored" "$work/data/$archive" || fail "the stored archive differs from the packed one"
unzip -l "$stored" >"$work/unzip-l.txt" || fail "unzip -l cannot list the archive"
prefix=$(cd "$work/data" && pwd -P | sed 's|^/*||')
entries=$(unzip -Z1 "$stored" | sort)
files=$(cd "$work/data" && for f in * .[!.]*; do
    [ -f "$f" ] || continue
    case "$f" in "$archive" | .forgeon-data | .forgeon-tmp*) continue ;; esac
    echo "$prefix/$f"
done | sort)
[ "$entries" = "$files" ] || fail "archive entries
$entries
expected
$files"
for part in "_GAME_COMPLETE_$game" "_GAME_LEVELS_0_$game" "_GAME_LEVELS_1_$game" "_gameDescription_$game"; do
    grep -q "$prefix/$uid$part\$" "$work/unzip-l.txt" || fail "unzip -l does not list $uid$part"
done

# The progress line ended with every byte of the upload sent.
grep -Eq 'TextRequestProgress text="Sent : ([0-9]+) / \1 bytes"' "$work/request.out" ||
    fail "no finished upload progress: $(grep TextRequestProgress "$work/request.out" || true)"

# The confirmation mail, kept in the outbox by a service without a mail server.
mail=$(db "select email_to, subject, body from outbox")
expected_mail="builder@example.com|ForgeonNew Compiled Request Received For : $game|Platform : LINUX<br>Game : $game<br>Notice! May Take Up To 24 Hours To Get Game Link<br>https://maker.test/forgeon<br><br>"
[ "$mail" = "$expected_mail" ] || fail "outbox holds
  $mail
expected
  $expected_mail"

# Within six hours the panel refuses, naming the time that remains.
run again
grep -Eq 'TextMessageInfo text="ERROR! : You Can Ask For Compiled Game Max Every 6 Hours\.\.\. Remaining : 0[0-5]:[0-5][0-9]:[0-5][0-9](\.[0-9]{7})?"' \
    "$work/again.out" || fail "no six-hour refusal: $(grep TextMessageInfo "$work/again.out" || true)"
[ "$(db 'select count(*) from build_requests')" = 1 ] || fail "a second request was recorded"

# A game the checker refuses is not uploaded, and the panel says why: a fresh maker whose level 0
# keeps an enemy on position 99, which the forest lacks.
rm -rf "$work/data" "$work/config"
mkdir -p "$work/data" "$work/config"
# Player names are unique on the service: the second maker registers under another one.
sed 's/InputFieldNickName Builder/InputFieldNickName Fixer/' "$scripts/build_game.script" >"$work/build_faulty.script"
scripts_first=$scripts
scripts=$work
run build_faulty
scripts=$scripts_first
level0=$(cd "$work/data" && ls -- *_GAME_LEVELS_0_$game)
sed -i 's/POS_ON_SCENE=0@/POS_ON_SCENE=99@/' "$work/data/$level0"
grep -q 'POS_ON_SCENE=99@' "$work/data/$level0" || fail "the enemy record was not moved"
# ... and the saved package with it, through the package tool, so the game is saved but faulty.
package=$(cd "$work/data" && ls -- *_GAME_COMPLETE_$game)
"$forgeon" dict dump "$work/data/$package" | sed '/^FOREST_LEVEL_DATA_0_/s/POS_ON_SCENE=0@/POS_ON_SCENE=99@/' >"$work/package.txt"
"$forgeon" dict write "$work/data/$package" <"$work/package.txt"
run faulty
[ "$(db 'select count(*) from build_requests')" = 1 ] || fail "the faulty game was recorded"
[ "$(ls "$work/service-files/gamesDataFiles" | wc -l)" = 1 ] || fail "the faulty game was uploaded"
for shot in request-sent request-refused request-faulty; do
    [ -s "$work/$shot.png" ] || fail "no capture $shot.png"
done
echo "request session passed"
