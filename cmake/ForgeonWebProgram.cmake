# The browser build's program: forgeon-web.js and forgeon-web.wasm, the page that starts them
# (index.html) and forgeon-web.data with the interface fonts at the paths the desktop reads them
# from. A game's own files come in a second data package written by `forgeon build-game
# --platform WEB` (game.js and game.data) beside these.
add_executable(forgeon-web ${PROJECT_SOURCE_DIR}/src/app/web/main.cpp)
target_link_libraries(forgeon-web PRIVATE forgeon_app)
set(fonts /usr/share/fonts/truetype/dejavu)
target_link_options(forgeon-web PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  "SHELL:-s EXPORTED_RUNTIME_METHODS=[FS,addRunDependency,removeRunDependency]"
  -sENVIRONMENT=web
  "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
  "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf")
# Copied at configure time, which an edit of the page repeats (a copy after the link alone left a
# changed page out until the program itself was linked again).
configure_file(${PROJECT_SOURCE_DIR}/packaging/web/index.html ${CMAKE_CURRENT_BINARY_DIR}/index.html COPYONLY)
