# The browser build's toolchain: Debian's emscripten through the wrappers that scripts/lib/web-deps.sh
# writes into the dependency cache (they carry the environment emscripten needs here), and the
# libraries that script built from Debian's source packages. scripts/build-web.sh prepares both.
if(DEFINED ENV{FORGEON_WEB_DEPS})
  set(FORGEON_WEB_DEPS "$ENV{FORGEON_WEB_DEPS}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(FORGEON_WEB_DEPS "$ENV{XDG_CACHE_HOME}/forgeon-web-deps")
else()
  set(FORGEON_WEB_DEPS "$ENV{HOME}/.cache/forgeon-web-deps")
endif()
if(NOT EXISTS "${FORGEON_WEB_DEPS}/bin/emcc")
  message(FATAL_ERROR "No browser dependency stack in ${FORGEON_WEB_DEPS}: run scripts/build-web.sh")
endif()
set(CMAKE_C_COMPILER "${FORGEON_WEB_DEPS}/bin/emcc")
set(CMAKE_CXX_COMPILER "${FORGEON_WEB_DEPS}/bin/em++")
set(CMAKE_AR "${FORGEON_WEB_DEPS}/bin/emar" CACHE FILEPATH "Emscripten ar")
set(CMAKE_RANLIB "${FORGEON_WEB_DEPS}/bin/emranlib" CACHE FILEPATH "Emscripten ranlib")
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
list(APPEND CMAKE_FIND_ROOT_PATH "${FORGEON_WEB_DEPS}/prefix")
list(APPEND CMAKE_PREFIX_PATH "${FORGEON_WEB_DEPS}/prefix")
# Node 20 refuses the flag emcmake's default emulator line passes; configure checks run under it.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/node)
# The code catches exceptions (JSON, file systems); emscripten turns catching off unless asked.
# The stand-ins of cmake/web/include (coroutines, the GL header) come before the system's headers.
set(CMAKE_C_FLAGS_INIT "-fexceptions")
set(CMAKE_CXX_FLAGS_INIT
    "-fexceptions -isystem ${CMAKE_CURRENT_LIST_DIR}/include -Wno-deprecated-experimental-coroutine")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
