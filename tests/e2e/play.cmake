# Play mode as a person plays it: build a level in the editor, play it from the level list, take
# the pistol, shoot every walker through its respawn, win, and find the win recorded.
if(TARGET forgeon AND TARGET forgeon-service)
  add_test(NAME e2e_play_win
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/play/run_play.sh
      $<TARGET_FILE:forgeon> $<TARGET_FILE:forgeon-service>
      ${CMAKE_CURRENT_LIST_DIR}/play
      ${CMAKE_CURRENT_BINARY_DIR}/play-work)
  set_tests_properties(e2e_play_win PROPERTIES LABELS "e2e;play" TIMEOUT 300
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()

# The same game won in a real window under Xvfb, with captures of the intro, the fight and the
# won panel.
find_program(FORGEON_XVFB_RUN_FOR_PLAY xvfb-run)
if(TARGET forgeon AND TARGET forgeon-service AND FORGEON_XVFB_RUN_FOR_PLAY)
  add_test(NAME e2e_play_window
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/play/run_play.sh
      $<TARGET_FILE:forgeon> $<TARGET_FILE:forgeon-service>
      ${CMAKE_CURRENT_LIST_DIR}/play
      ${CMAKE_CURRENT_BINARY_DIR}/play-window-work --window)
  set_tests_properties(e2e_play_window PROPERTIES LABELS "e2e;play;window" TIMEOUT 600
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
elseif(NOT FORGEON_XVFB_RUN_FOR_PLAY)
  forgeon_window_tests_skipped(e2e_play_window)
endif()
