#!/bin/sh
# Installs the build into a fresh folder outside the source tree and runs the installed programs
# from there, as a user would after `cmake --install`.
# Usage: install_run.sh prefix|destdir BUILD_DIR SOURCE_DIR
#   prefix:  cmake --install --prefix WORK/prefix; the installed forgeon plays a scripted first run
#            against the installed forgeon-service, finds its assets in the prefix (FORGEON_ASSET_DIR
#            still winning), and the desktop entry, metainfo and man pages check out.
#   destdir: DESTDIR=WORK/stage cmake --install --prefix /opt/forgeon; the staged programs run.
set -eu

mode=$1
build=$2
source=$3
id=org.forgeon.Forgeon

work=$(mktemp -d "${TMPDIR:-/tmp}/forgeon-install-XXXXXX")
cleanup() {
    if [ -n "${service_pid:-}" ]; then
        kill "$service_pid" 2>/dev/null || true
        wait "$service_pid" 2>/dev/null || true
    fi
    cd /
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

fail() {
    echo "install_run: $*" >&2
    exit 1
}

case "$mode" in
prefix)
    root=$work/prefix
    cmake --install "$build" --prefix "$root" >/dev/null
    ;;
destdir)
    DESTDIR=$work/stage cmake --install "$build" --prefix /opt/forgeon >/dev/null
    root=$work/stage/opt/forgeon
    [ -z "$(find "$work/stage" -mindepth 1 -maxdepth 1 ! -name opt)" ] || fail "DESTDIR install wrote outside the prefix"
    ;;
*) fail "unknown mode $mode" ;;
esac

# The layout docs/install.md describes.
for file in bin/forgeon lib/forgeon/forgeon-game lib/forgeon/forgeon-transfer sbin/forgeon-service share/forgeon/GameDataScriptableDefault.json \
    share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
    share/man/man1/forgeon.1.gz share/man/man8/forgeon-service.8.gz \
    share/doc/forgeon/copyright share/doc/forgeon-service/copyright \
    lib/systemd/system/forgeon-service.service etc/forgeon-service/forgeon-service.conf; do
    [ -f "$root/$file" ] || fail "$file is not installed"
done
for size in 16 24 32 48 64 128 256; do
    icon=$root/share/icons/hicolor/${size}x$size/apps/$id.png
    [ -f "$icon" ] || fail "no $size pixel icon"
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    side=$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
    [ "$side" = "${size}x$size" ] || fail "the $size pixel icon is $side"
done
[ -n "$(find "$root/share/forgeon/pictures" -name '*.png')" ] || fail "no pictures installed"

# Everything runs from a folder outside the source tree, with only the install and the system on PATH.
cp "$source/tests/e2e/start_scene.txt" "$source/tests/e2e/registration/first.script" "$work/"
cd "$work"
PATH=$root/bin:$root/sbin:/usr/bin:/bin
export PATH
unset FORGEON_ASSET_DIR || true

forgeon --version | grep -Eq '^forgeon [0-9][0-9.]* \(commit ([0-9a-f]+(\+dirty)?|unknown)\)$' ||
    fail "forgeon --version says: $(forgeon --version)"
forgeon-service --version | grep -Eq '^forgeon-service [0-9][0-9.]* \(commit ([0-9a-f]+(\+dirty)?|unknown)\)$' ||
    fail "forgeon-service --version says: $(forgeon-service --version)"
# The game-package tool answers from the small launcher, the rest from the application it becomes.
printf 'EXT_DATA_INFO_TOTAL_LEVELS_NUMBER\t2\n' | forgeon dict write "$work/package.dict" ||
    fail "forgeon dict write failed"
[ "$(forgeon dict dump "$work/package.dict")" = "$(printf 'EXT_DATA_INFO_TOTAL_LEVELS_NUMBER\t2')" ] ||
    fail "forgeon dict dump says: $(forgeon dict dump "$work/package.dict")"

# run NAME SCRIPT: a headless scripted run with its own folders; its output is in NAME.out.
run() {
    forgeon --headless --step 0.016666666666666666 --data-dir "$work/$1/data" --config-dir "$work/$1/config" \
        --device-id "install-$1" --script "$2" >"$work/$1.out" 2>&1 || {
        cat "$work/$1.out" >&2
        fail "the installed forgeon failed the script $2"
    }
}
no_errors() {
    ! grep -F "[error]" "$work/$1.out" >&2 || fail "the $1 run logged errors"
}

run start start_scene.txt
no_errors start

if [ "$mode" = destdir ]; then
    echo "staged install runs"
    exit 0
fi

# Assets come from the prefix: without the installed catalogue the run names the prefix's file.
catalogue=$root/share/forgeon/GameDataScriptableDefault.json
mv "$catalogue" "$work/catalogue.json"
run missing start_scene.txt
mv "$work/catalogue.json" "$catalogue"
grep -qF "cannot open the catalogue $catalogue" "$work/missing.out" || fail "the catalogue was not looked for in the prefix"
# ... and FORGEON_ASSET_DIR still wins.
mkdir -p "$work/elsewhere"
FORGEON_ASSET_DIR=$work/elsewhere run elsewhere start_scene.txt
grep -qF "cannot open the catalogue $work/elsewhere/GameDataScriptableDefault.json" "$work/elsewhere.out" ||
    fail "FORGEON_ASSET_DIR was not used"

# The installed service, started from here, registers the first player of the installed game.
mkdir -p "$work/service-files"
. "$source/tests/e2e/service.sh"
start_service forgeon-service "$work"
trap cleanup EXIT INT TERM  # start_service set its own; ours stops the service too and removes the folder
run first first.script
no_errors first
grep -q '"PLAYER_NICK"' "$work/first/config/preferences.json" || fail "the player's profile was not stored"

# Desktop files validate; the man pages describe every option --help lists.
desktop-file-validate "$root/share/applications/$id.desktop" || fail "desktop-file-validate refused the entry"
appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml" >"$work/appstream.out" 2>&1 || {
    cat "$work/appstream.out" >&2
    fail "appstreamcli refused the metainfo"
}
for program in forgeon:man1/forgeon.1.gz forgeon-service:man8/forgeon-service.8.gz; do
    name=${program%%:*}
    page=$(gzip -dc "$root/share/man/${program#*:}" | sed 's/\\-/-/g')
    for option in $("$name" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
        printf '%s\n' "$page" | grep -qF -- "$option" || fail "the man page of $name does not describe $option"
    done
    # Tool commands: the help's "  forgeon WORD ..." lines.
    for command in $("$name" --help | sed -n "s/^  $name \([a-z][a-z]*\) .*/\1/p" | sort -u); do
        printf '%s\n' "$page" | grep -qE "^\.BI? \"?$command " || fail "the man page of $name does not describe $command"
    done
done
echo "installed programs run"
