# Tests never touch the home of the person who runs them.
#
# - Every GoogleTest program starts through forgeon_test_main, which gives the process a fresh HOME
#   and XDG folders of its own (ctest runs one test per process) and removes them at the end.
# - Every other test (scripts, e2e runs, install checks) gets HOME and XDG folders of its own below
#   ${FORGEON_TEST_HOMES}/<test>, set by forgeon_isolate_tests() in the folder that adds it.
# - The test preset starts ctest with HOME pointing at a guard folder (build/<preset>/home-guard):
#   a test that still writes into the home it was started with writes there, and the cleanup test
#   forgeon_home_guard_check fails, listing what appeared. (A folder watched, not a folder without
#   write permission: tests may run as root, who ignores file modes.)

set(FORGEON_TEST_HOMES ${PROJECT_BINARY_DIR}/test-homes)
set(FORGEON_HOME_GUARD ${PROJECT_BINARY_DIR}/home-guard)
# Caches the engine keeps between runs (built navigation meshes) are shared by the test processes.
set(FORGEON_TEST_CACHE ${PROJECT_BINARY_DIR}/test-cache)
# What gtest_discover_tests gives each discovered test.
set(FORGEON_GTEST_ISOLATION FIXTURES_REQUIRED forgeon_home_guard
    ENVIRONMENT FORGEON_CACHE_DIR=${FORGEON_TEST_CACHE})

add_library(forgeon_test_main STATIC ${PROJECT_SOURCE_DIR}/tests/main/IsolatedHomeMain.cpp)
target_link_libraries(forgeon_test_main PUBLIC forgeon_options GTest::gtest)

# forgeon_isolate_tests(): every test added so far in the current folder gets its own HOME and XDG
# folders, the shared engine cache, and the home guard around it. Call it at the end of each
# CMakeLists.txt that adds tests with add_test (a test's properties can be set only where it was added).
function(forgeon_isolate_tests)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test ${tests})
    if(test MATCHES "^forgeon_home_guard_")
      continue()
    endif()
    set(home ${FORGEON_TEST_HOMES}/${test})
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION
      HOME=set:${home}
      XDG_CONFIG_HOME=set:${home}/.config
      XDG_DATA_HOME=set:${home}/.local/share
      XDG_CACHE_HOME=set:${home}/.cache
      XDG_STATE_HOME=set:${home}/.local/state
      FORGEON_CACHE_DIR=set:${FORGEON_TEST_CACHE})
    set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED forgeon_home_guard)
  endforeach()
endfunction()

# forgeon_home_guard_tests(): the guard's setup (empties the guard and the test homes) and its
# cleanup check, and a check that the guard does catch a write.
function(forgeon_home_guard_tests)
  set(script ${PROJECT_SOURCE_DIR}/tests/main/HomeGuard.cmake)
  add_test(NAME forgeon_home_guard_arm
           COMMAND ${CMAKE_COMMAND} -DMODE=arm -DGUARD=${FORGEON_HOME_GUARD} -DHOMES=${FORGEON_TEST_HOMES}
                   -P ${script})
  add_test(NAME forgeon_home_guard_check
           COMMAND ${CMAKE_COMMAND} -DMODE=check -DGUARD=${FORGEON_HOME_GUARD} -P ${script})
  set_tests_properties(forgeon_home_guard_arm PROPERTIES FIXTURES_SETUP forgeon_home_guard LABELS guard)
  set_tests_properties(forgeon_home_guard_check PROPERTIES FIXTURES_CLEANUP forgeon_home_guard LABELS guard)
  add_test(NAME home_guard_catches_a_write
           COMMAND ${CMAKE_COMMAND} -DMODE=selftest -DGUARD=${CMAKE_CURRENT_BINARY_DIR}/home-guard-selftest
                   -DSCRIPT=${script} -P ${script})
  set_tests_properties(home_guard_catches_a_write PROPERTIES LABELS guard)
endfunction()

# forgeon_window_tests_skipped(NAME...): where xvfb-run was missing at configure time the window
# tests still appear in every run, reported as skipped rather than silently absent.
function(forgeon_window_tests_skipped)
  foreach(name ${ARGN})
    add_test(NAME ${name}
             COMMAND ${CMAKE_COMMAND} -E echo "skipped: xvfb-run was not found when the build was configured")
    # The echo succeeds; SKIP_REGULAR_EXPRESSION turns its line into a skip.
    set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "^skipped: " LABELS "window;skipped")
  endforeach()
endfunction()
