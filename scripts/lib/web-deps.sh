#!/usr/bin/env bash
# Builds the browser build's dependency stack from Debian's source packages with Debian's
# emscripten, once, into $FORGEON_WEB_DEPS/prefix; a later run reuses every package already built
# (a stamp per package, named after its source version and this recipe's revision).
# scripts/build-web.sh runs it; it needs scripts/install-web-deps.sh first.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/web-env.sh"
recipe=1
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
deps="$FORGEON_WEB_DEPS"
prefix="$deps/prefix"
mkdir -p "$deps/src" "$deps/build" "$prefix/include" "$prefix/lib"

# Wrappers that carry the environment above, for builds that start emcc without it (CMake's).
write_wrappers() {
  mkdir -p "$deps/bin"
  local tool
  for tool in emcc em++ emar emranlib; do
    cat > "$deps/bin/$tool.tmp" <<WRAPPER
#!/bin/sh
export EM_CONFIG="$EM_CONFIG" NODE_PATH="$NODE_PATH" NODE_OPTIONS="$NODE_OPTIONS"
exec /usr/bin/$tool "\$@"
WRAPPER
    chmod +x "$deps/bin/$tool.tmp"
    mv "$deps/bin/$tool.tmp" "$deps/bin/$tool"
  done
}

setup_emscripten() {
  write_wrappers
  [ -f "$EM_CONFIG" ] && [ -d "$deps/emscripten/cache/sysroot" ] && return 0
  rm -rf "$deps/emscripten"
  mkdir -p "$deps/emscripten"
  cp -a /usr/share/emscripten/cache "$deps/emscripten/cache.tmp"
  mv "$deps/emscripten/cache.tmp" "$deps/emscripten/cache"
  sed -e 's/^FROZEN_CACHE *=.*/FROZEN_CACHE = False/' /usr/share/emscripten/.emscripten > "$EM_CONFIG.tmp"
  printf '\nCACHE = "%s"\n' "$deps/emscripten/cache" >> "$EM_CONFIG.tmp"
  mv "$EM_CONFIG.tmp" "$EM_CONFIG"
}

# source_dir PACKAGE: the unpacked Debian source of PACKAGE (fetched once).
source_dir() {
  local pkg="$1" dir
  dir="$(find "$deps/src" -maxdepth 1 -type d -name "${pkg}-[0-9]*" | head -n1)"
  if [ -z "$dir" ]; then
    (cd "$deps/src" && apt-get source -qq "$pkg" >/dev/null)
    dir="$(find "$deps/src" -maxdepth 1 -type d -name "${pkg}-[0-9]*" | head -n1)"
  fi
  [ -n "$dir" ] || { echo "web-deps: no source for $pkg" >&2; exit 1; }
  echo "$dir"
}

# built PACKAGE DIR: whether PACKAGE from DIR is in the prefix already.
stamp_of() { echo "$prefix/.built-$(basename "$2")-r$recipe"; }
built() { [ -f "$(stamp_of "$1" "$2")" ]; }
mark_built() { touch "$(stamp_of "$1" "$2")"; }

cmake_package() {
  local src="$1"; shift
  local build="$deps/build/$(basename "$src")"
  rm -rf "$build"
  emcmake cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node -DBUILD_SHARED_LIBS=OFF "$@" >"$build.log" 2>&1 \
    || { tail -n 40 "$build.log" >&2; exit 1; }
  cmake --build "$build" -j "$jobs" >>"$build.log" 2>&1 && cmake --install "$build" >>"$build.log" 2>&1 \
    || { tail -n 40 "$build.log" >&2; exit 1; }
}

# archive NAME OBJECTS_DIR: a static library from the objects compiled into OBJECTS_DIR.
archive() { emar rcs "$prefix/lib/lib$1.a" "$2"/*.o; }

# compile_sources OUT_DIR FLAGS... -- FILES...: each file compiled on its own, jobs in parallel.
compile_sources() {
  local out="$1"; shift
  local flags=()
  while [ "$1" != "--" ]; do flags+=("$1"); shift; done; shift
  rm -rf "$out"; mkdir -p "$out"
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c 'f="{}"; exec em++ -x "$(case "$f" in *.c) echo c;; *) echo c++;; esac)" -c -O2 '"${flags[*]}"' "$f" -o "'"$out"'/$(basename "$f").o"'
}

build_zlib() {
  local src; src="$(source_dir zlib)"; built zlib "$src" && return 0
  # Compiled directly: Debian's tarball lacks a file its CMake build wants.
  local out="$deps/build/zlib"; rm -rf "$out"; mkdir -p "$out"
  local f; for f in "$src"/*.c; do
    case "$(basename "$f")" in example.c|minigzip.c) continue;; esac
    emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$f" -o "$out/$(basename "$f").o" &
  done; wait
  archive z "$out"
  cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
  mark_built zlib "$src"
}

build_libzip() {
  local src; src="$(source_dir libzip)"; built libzip "$src" && return 0
  cmake_package "$src" -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_GNUTLS=OFF \
    -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=OFF \
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a"
  mark_built libzip "$src"
}

build_sdl2() {
  local src; src="$(source_dir libsdl2)"; built libsdl2 "$src" && return 0
  cmake_package "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF
  mark_built libsdl2 "$src"
}

build_bullet() {
  local src; src="$(source_dir bullet)"; built bullet "$src" && return 0
  cmake_package "$src" -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON \
    -DUSE_GLUT=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
  mark_built bullet "$src"
}

build_recast() {
  local src; src="$(source_dir recastnavigation)"; built recastnavigation "$src" && return 0
  cmake_package "$src" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF
  mark_built recastnavigation "$src"
}

build_fmt() {
  local src; src="$(source_dir fmtlib)"; built fmtlib "$src" && return 0
  cmake_package "$src" -DFMT_TEST=OFF -DFMT_DOC=OFF
  mark_built fmtlib "$src"
}

build_spdlog() {
  local src; src="$(source_dir spdlog)"; built spdlog "$src" && return 0
  cmake_package "$src" -DSPDLOG_FMT_EXTERNAL=ON -DSPDLOG_BUILD_EXAMPLE=OFF -DSPDLOG_BUILD_TESTS=OFF \
    -DSPDLOG_BUILD_BENCH=OFF
  mark_built spdlog "$src"
}

build_fribidi() {
  local src; src="$(source_dir fribidi)"; built fribidi "$src" && return 0
  local build="$deps/build/fribidi"; rm -rf "$build"; mkdir -p "$build"
  # No --host: emconfigure sets the compilers, and the config.sub of this release knows no wasm32.
  (cd "$build" && emconfigure "$src/configure" --prefix="$prefix" --disable-shared --enable-static \
     --disable-docs >"$build.log" 2>&1 && emmake make -j "$jobs" -C lib install >>"$build.log" 2>&1 \
     && emmake make install-pkgconfigDATA >>"$build.log" 2>&1) || { tail -n 40 "$build.log" >&2; exit 1; }
  mark_built fribidi "$src"
}

build_imgui() {
  local src; src="$(source_dir imgui)"; built imgui "$src" && return 0
  # The library and the two back ends the desktop build takes from libimgui-dev, for WebGL2.
  local out="$deps/build/imgui"
  compile_sources "$out" -std=c++17 -I"$src" -I"$prefix/include/SDL2" -DIMGUI_IMPL_OPENGL_ES3 -- \
    "$src"/imgui.cpp "$src"/imgui_draw.cpp "$src"/imgui_tables.cpp "$src"/imgui_widgets.cpp \
    "$src"/imgui_demo.cpp "$src"/backends/imgui_impl_sdl.cpp "$src"/backends/imgui_impl_opengl3.cpp
  archive imgui "$out"
  mkdir -p "$prefix/include/imgui/backends"
  cp "$src"/*.h "$prefix/include/imgui/"
  cp "$src"/backends/imgui_impl_sdl.h "$src"/backends/imgui_impl_opengl3.h \
     "$src"/backends/imgui_impl_opengl3_loader.h "$prefix/include/imgui/backends/"
  mark_built imgui "$src"
}

# Header-only libraries come from the host's Debian packages as they are.
copy_headers() {
  mkdir -p "$prefix/include"
  cp -r /usr/include/nlohmann "$prefix/include/"
  cp -r /usr/include/stb "$prefix/include/"
  [ -d /usr/include/CLI ] && cp -r /usr/include/CLI "$prefix/include/"
  return 0
}

# The browser tests drive Chromium through puppeteer-core, kept beside the libraries.
install_test_modules() {
  local modules="$deps/node"
  [ -d "$modules/node_modules/puppeteer-core" ] && return 0
  mkdir -p "$modules"
  cp "$here/../../tests/e2e/web/package.json" "$modules/package.json"
  (cd "$modules" && npm install --no-audit --no-fund --loglevel=error >/dev/null)
}

started=$SECONDS
setup_emscripten
copy_headers
build_zlib
build_sdl2
build_fmt
build_spdlog
build_libzip
build_bullet
build_recast
build_fribidi
build_imgui
install_test_modules
echo "web-deps: ready in $prefix ($((SECONDS - started)) s)" >&2
