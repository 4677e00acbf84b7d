# Sourced by the browser-build scripts: the dependency cache folder and the environment Debian's
# emscripten 3.1.6 needs on this system.
#   FORGEON_WEB_DEPS  the cache (default ~/.cache/forgeon-web-deps): sources, builds, the installed
#                     prefix and a private emscripten configuration with a writable system cache.
export FORGEON_WEB_DEPS="${FORGEON_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/forgeon-web-deps}"
# emcc's JavaScript tools find Debian's acorn here.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# The 3.1.6 runtime trips over Node 20's built-in fetch when run under Node (configure checks).
export NODE_OPTIONS="--no-experimental-fetch"
# Debian's packaged system cache is frozen; the private configuration points at a writable copy.
export EM_CONFIG="$FORGEON_WEB_DEPS/emscripten/config"
