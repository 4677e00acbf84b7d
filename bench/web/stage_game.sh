#!/bin/sh
# Stages a released game for the browser as `forgeon build-game --platform WEB` lays it out: the
# web build's page and program, and game.data/game.js holding the asset folder with the game's
# package entries (one "key?value" line each) in its catalogue.
#   stage_game.sh PLAYER_DIR LINES_FILE RESOURCES_DIR OUT_DIR
set -eu
player=$1
lines=$2
resources=$3
out=$4
here=$(cd "$(dirname "$0")/../.." && pwd)
packager="${FORGEON_FILE_PACKAGER:-/usr/share/emscripten/tools/file_packager.py}"

rm -rf "$out"
mkdir -p "$out/stage/share"
cp -r "$here/assets" "$out/stage/share/forgeon"
cp -r "$resources" "$out/stage/share/forgeon/resources"
python3 - "$out/stage/share/forgeon/GameDataScriptableDefault.json" "$lines" <<'PY'
import json, sys
catalogue, lines = sys.argv[1], sys.argv[2]
doc = json.load(open(catalogue, encoding="utf-8"))
entries = [l for l in open(lines, encoding="utf-8").read().splitlines() if l]
doc["downloadedGameData"].update(uniqueId="relgame00001", gameName="Outbreak", gameDataListGlobal=entries)
json.dump(doc, open(catalogue, "w", encoding="utf-8"), ensure_ascii=False, indent=1)
PY
for file in index.html forgeon-web.js forgeon-web.wasm forgeon-web.data; do cp "$player/$file" "$out/$file"; done
python3 "$packager" "$out/game.data" --preload "$out/stage/share@/game/share" --js-output="$out/game.js" >/dev/null
rm -rf "$out/stage"
