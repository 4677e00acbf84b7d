# The browser build's libraries: built from Debian's source packages by scripts/lib/web-deps.sh into
# ${FORGEON_WEB_DEPS}/prefix, under the target names the desktop's packages give, so the layers'
# link lines are the same for both builds. Libraries a browser has no use for (curl, OpenSSL, libarchive,
# EGL and epoxy) are empty targets: the files that use them are replaced by their web/ twins.
set(prefix "${FORGEON_WEB_DEPS}/prefix")
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)

function(forgeon_web_library name)
  cmake_parse_arguments(W "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(W_INCLUDES)
    target_include_directories(${name} SYSTEM INTERFACE ${W_INCLUDES})
  endif()
  foreach(lib ${W_LIBS})
    target_link_libraries(${name} INTERFACE ${prefix}/lib/lib${lib}.a)
  endforeach()
  if(W_OPTIONS)
    target_link_options(${name} INTERFACE ${W_OPTIONS})
  endif()
endfunction()

forgeon_web_library(nlohmann_json::nlohmann_json INCLUDES ${prefix}/include)
forgeon_web_library(CLI11::CLI11 INCLUDES ${prefix}/include)
forgeon_web_library(ZLIB::ZLIB INCLUDES ${prefix}/include LIBS z)
forgeon_web_library(PkgConfig::LIBZIP INCLUDES ${prefix}/include LIBS zip z)
forgeon_web_library(PkgConfig::SDL2 INCLUDES ${prefix}/include/SDL2 LIBS SDL2
  # SDL's audio and timers call runtime helpers that a linked SDL (not emscripten's port) must ask
  # for; their names start with a dollar, which the link line's shell would expand, so a file names them.
  OPTIONS "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/cmake/web/sdl-runtime-helpers.json")
forgeon_web_library(PkgConfig::IMGUI INCLUDES ${prefix}/include/imgui LIBS imgui)
forgeon_web_library(PkgConfig::FRIBIDI INCLUDES ${prefix}/include/fribidi LIBS fribidi)
forgeon_web_library(PkgConfig::BULLET INCLUDES ${prefix}/include/bullet
  LIBS BulletDynamics BulletCollision LinearMath)
# OpenAL Soft's API on WebAudio comes with emscripten.
forgeon_web_library(PkgConfig::OPENAL OPTIONS -lopenal)
forgeon_web_library(PkgConfig::EPOXY INCLUDES ${PROJECT_SOURCE_DIR}/cmake/web/include)
forgeon_web_library(CURL::libcurl)
forgeon_web_library(PkgConfig::LIBARCHIVE)
forgeon_web_library(OpenSSL::Crypto)

add_library(forgeon_stb INTERFACE)
target_include_directories(forgeon_stb SYSTEM INTERFACE ${prefix}/include/stb)
add_library(forgeon_recast INTERFACE)
target_include_directories(forgeon_recast SYSTEM INTERFACE ${prefix}/include/recastnavigation)
target_link_libraries(forgeon_recast INTERFACE
  ${prefix}/lib/libDetourCrowd.a ${prefix}/lib/libDetour.a ${prefix}/lib/libRecast.a)
