# The finished game from the maker to a player (finished/run_finished_game.sh): a request through
# the panel, the service's build with the real builder, the downloaded bundle played headless and
# shown in a window under Xvfb.
find_program(FORGEON_XVFB_RUN_FOR_FINISHED xvfb-run)
find_program(FORGEON_CURL_FOR_FINISHED curl)
if(FORGEON_XVFB_RUN_FOR_FINISHED AND FORGEON_CURL_FOR_FINISHED AND TARGET forgeon AND TARGET forgeon-service
   AND TARGET forgeon_png_check)
  add_test(NAME e2e_finished_game
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/finished/run_finished_game.sh
      $<TARGET_FILE:forgeon> $<TARGET_FILE:forgeon-service> $<TARGET_FILE:forgeon_png_check>
      ${CMAKE_CURRENT_LIST_DIR}/finished
      ${CMAKE_CURRENT_BINARY_DIR}/finished-game)
  set_tests_properties(e2e_finished_game PROPERTIES LABELS "e2e;released;service" TIMEOUT 300
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
elseif(NOT FORGEON_XVFB_RUN_FOR_FINISHED)
  forgeon_window_tests_skipped(e2e_finished_game)
endif()
