# Shared compile settings and the one-library-per-layer helper.

add_library(forgeon_options INTERFACE)
target_compile_options(forgeon_options INTERFACE -Wall -Wextra -Werror)
# GCC 12 at -O3 reports overlapping copies inside std::string concatenation that cannot happen
# (a known false positive of its -Wrestrict); later compilers do not.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(forgeon_options INTERFACE -Wno-restrict)
endif()
# Where authored data (catalogue, pictures, fonts) is found unless FORGEON_ASSET_DIR is set at run time.
target_compile_definitions(forgeon_options INTERFACE FORGEON_DEFAULT_ASSET_DIR="${PROJECT_SOURCE_DIR}/assets")
if(FORGEON_SANITIZE)
  target_compile_options(forgeon_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(forgeon_options INTERFACE -fsanitize=address,undefined)
endif()

# Include roots. Headers are named from src/ ("engine/core/Runtime.h", "storage/GameData.h"), but no
# target sees src/ itself: each layer gets a root of its own, ${FORGEON_INCLUDE_ROOTS}/<layer>, holding
# one link <layer> -> src/<layer>. A layer's library publishes its own root and links only the layers
# it may use, so it sees their roots and no other: an upward or sideways include does not compile.
# Folders added inside a layer (engine/physics, ...) are reached through the layer's link unchanged.
set(FORGEON_INCLUDE_ROOTS ${PROJECT_BINARY_DIR}/include-roots)

# forgeon_include_root(OUT NAME DIR): the folder that exposes DIR as NAME/.
function(forgeon_include_root out name dir)
  set(root ${FORGEON_INCLUDE_ROOTS}/${name})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${dir} ${root}/${name} SYMBOLIC)
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# forgeon_platform_sources(SRCS): what a browser lacks is replaced file by file. A source below a
# folder named web/ is built only for the browser (EMSCRIPTEN), and there it takes the place of the
# file of the same name one folder up (src/net/web/HttpRequest.cpp for src/net/HttpRequest.cpp),
# so the callers and the headers stay one and the same; the web/ folders alone know the browser.
function(forgeon_platform_sources var)
  set(srcs ${${var}})
  set(web ${srcs})
  list(FILTER web INCLUDE REGEX "/web/[^/]+\\.cpp$")
  list(FILTER srcs EXCLUDE REGEX "/web/[^/]+\\.cpp$")
  if(EMSCRIPTEN)
    foreach(file ${web})
      string(REGEX REPLACE "/web/([^/]+)$" "/\\1" replaced ${file})
      list(REMOVE_ITEM srcs ${replaced})
    endforeach()
    list(APPEND srcs ${web})
  endif()
  set(${var} ${srcs} PARENT_SCOPE)
endfunction()

# forgeon_layer(NAME DEPS ...): a static library from every .cpp below src/NAME. DEPS lists the
# layers (forgeon_<layer>) and outside libraries NAME uses directly; docs/layers.md holds the table
# a test compares these link lines with.
# Sources are globbed so that adding a file never means editing a build file.
function(forgeon_layer name)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX ".*/src/app/(web/)?(main|launcher|transfer_main)\.cpp$")
  forgeon_platform_sources(srcs)
  if(srcs)
    add_library(forgeon_${name} STATIC ${srcs})
  else()
    add_library(forgeon_${name} STATIC ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  forgeon_include_root(root ${name} ${PROJECT_SOURCE_DIR}/src/${name})
  target_include_directories(forgeon_${name} PUBLIC ${root})
  target_link_libraries(forgeon_${name} PUBLIC forgeon_options ${L_DEPS})
  # What the layer sees: itself and, transitively, every layer it links.
  set(sees ${name})
  foreach(dep ${L_DEPS})
    if(dep MATCHES "^forgeon_(.+)$" AND TARGET ${dep})
      get_property(below GLOBAL PROPERTY FORGEON_SEES_${CMAKE_MATCH_1})
      list(APPEND sees ${below})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES sees)
  set_property(GLOBAL PROPERTY FORGEON_SEES_${name} ${sees})
  set_property(GLOBAL APPEND PROPERTY FORGEON_LAYERS ${name})
  set_property(GLOBAL PROPERTY FORGEON_LINKS_${name} ${L_DEPS})
endfunction()

# forgeon_test_roots(OUT LAYER...): the include roots of the test helpers in tests/<layer>/.
function(forgeon_test_roots out)
  set(roots)
  foreach(layer ${ARGN})
    if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/tests/${layer})
      set(root ${FORGEON_INCLUDE_ROOTS}/tests/${layer})
      file(MAKE_DIRECTORY ${root})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/tests/${layer} ${root}/${layer} SYMBOLIC)
      list(APPEND roots ${root})
    endif()
  endforeach()
  set(${out} ${roots} PARENT_SCOPE)
endfunction()

# forgeon_layer_tests(NAME DEPS ...): one GoogleTest program per layer from tests/NAME. A layer's
# tests see what the layer sees, plus tests/support and the test helpers (tests/<layer>/) of the
# layers it sees, named like their sources ("shell/ShellWorld.h").
function(forgeon_layer_tests name)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  get_property(sees GLOBAL PROPERTY FORGEON_SEES_${name})
  forgeon_test_roots(roots ${sees})
  target_include_directories(test_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${name} ${roots})
  target_link_libraries(test_${name} PRIVATE ${T_DEPS} forgeon_test_main GTest::gmock forgeon_test_support)
  target_compile_definitions(test_${name} PRIVATE
    FORGEON_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    FORGEON_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # Each test process runs in a home of its own (cmake/ForgeonTestIsolation.cmake).
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${name} ${FORGEON_GTEST_ISOLATION})
endfunction()
