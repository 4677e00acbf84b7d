# The released game: the maker's test of the saved game from the main menu (against the service,
# which the first-run form registers with), and a bundle folder assembled as a build delivers it,
# run through its launcher headless and, with Xvfb, in a window.
if(TARGET forgeon AND TARGET forgeon-service)
  add_test(NAME e2e_released_test_mode
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/released/run_test_mode.sh
      $<TARGET_FILE:forgeon> $<TARGET_FILE:forgeon-service>
      ${CMAKE_CURRENT_LIST_DIR}/released
      ${CMAKE_CURRENT_BINARY_DIR}/released-test-mode)
  set_tests_properties(e2e_released_test_mode PROPERTIES LABELS "e2e;released" TIMEOUT 300
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()

# A bundle made by `forgeon build-game` from the request archive of a game saved in the editor,
# run through its launcher as a player runs it.
if(TARGET forgeon AND TARGET forgeon-service)
  add_test(NAME e2e_released_built_bundle
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/released/run_built_bundle.sh
      $<TARGET_FILE:forgeon> $<TARGET_FILE:forgeon-service>
      ${CMAKE_CURRENT_LIST_DIR}/released
      ${CMAKE_CURRENT_BINARY_DIR}/released-built-bundle)
  set_tests_properties(e2e_released_built_bundle PROPERTIES LABELS "e2e;released" TIMEOUT 300
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()

find_program(FORGEON_XVFB_RUN_FOR_RELEASED xvfb-run)
if(TARGET forgeon)
  add_test(NAME e2e_released_bundle
    COMMAND ${CMAKE_COMMAND}
      -DBUILD=${PROJECT_BINARY_DIR}
      -DSOURCE=${CMAKE_CURRENT_LIST_DIR}/released
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/released-bundle
      "-DXVFB=${FORGEON_XVFB_RUN_FOR_RELEASED}"
      -P ${CMAKE_CURRENT_LIST_DIR}/released/RunReleased.cmake)
  set_tests_properties(e2e_released_bundle PROPERTIES LABELS "e2e;released;window" TIMEOUT 600)
endif()
