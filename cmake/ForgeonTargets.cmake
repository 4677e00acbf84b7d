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

# forgeon_layer(NAME DEPS ...): a static library from every .cpp below src/NAME.
# Sources are globbed so that adding a file never means editing a build file.
function(forgeon_layer name)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(srcs)
    add_library(forgeon_${name} STATIC ${srcs})
  else()
    add_library(forgeon_${name} STATIC ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  target_include_directories(forgeon_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(forgeon_${name} PUBLIC forgeon_options ${L_DEPS})
endfunction()

# forgeon_layer_tests(NAME DEPS ...): one GoogleTest program per layer from tests/NAME.
function(forgeon_layer_tests name)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  target_include_directories(test_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${name})
  target_link_libraries(test_${name} PRIVATE ${T_DEPS} GTest::gtest_main GTest::gmock forgeon_test_support)
  target_compile_definitions(test_${name} PRIVATE
    FORGEON_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    FORGEON_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${name})
endfunction()
