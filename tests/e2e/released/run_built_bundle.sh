#!/bin/sh
# A game as its maker sends it and a player gets it back: a new profile builds and saves a
# one-level game; its data folder is packed as the request panel packs it (the top-level files);
# `forgeon build-game` turns that archive into a bundle; the bundle, unpacked with tar, runs through
# its launcher with a home of its own: the front page shows the game, level 0 starts.
# Usage: run_built_bundle.sh FORGEON SERVICE SCRIPT_DIR WORK_DIR
set -eu

forgeon=$1
service=$2
scripts=$3
work=$4

rm -rf "$work"
mkdir -p "$work/service-files" "$work/data" "$work/config" "$work/out" "$work/player/home"

. "$(dirname "$0")/../service.sh"
start_service "$service" "$work"

echo "== build_game"
(cd "$work" && "$forgeon" --headless --data-dir "$work/data" --config-dir "$work/config" \
    --device-id builtbundledev01 --script "$scripts/build_game.script")

echo "== pack and build"
(cd "$work/data" && zip -q -j "$work/request.zip" ./*)
"$forgeon" build-game --archive "$work/request.zip" --uid builtbundledev01 --game Outbreak \
    --platform LINUX --out "$work/out" >"$work/build.out"
bundle=$(tail -n 1 "$work/build.out")
[ "$bundle" = "Outbreak-linux-x86_64.tar.gz" ] || { echo "the builder named '$bundle'" >&2; exit 1; }
(cd "$work/player" && tar xzf "$work/out/$bundle")

echo "== the bundle's launcher"
home="$work/player/home"
(cd "$work/player" && HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
    ./Outbreak-linux-x86_64/play --headless --script "$scripts/built_bundle.script")
[ -s "$home/.local/share/forgeon-games/builtbundledev01_Outbreak/builtbundledev01_GAME_COMPLETE_Outbreak" ] || {
    echo "the bundle did not unpack its game into a folder of its own" >&2; exit 1; }
echo "built bundle passed"
