# The window walk (window/run_window_walk.sh): the real program in a window under Xvfb, from the
# first-run form to the editor, with every capture checked by png_check; and the Escape walk
# (window/run_window_escape.sh).
add_executable(forgeon_png_check ${CMAKE_CURRENT_LIST_DIR}/png_check.cpp)
target_link_libraries(forgeon_png_check PRIVATE forgeon_engine)

find_program(FORGEON_XVFB_RUN xvfb-run)
if(FORGEON_XVFB_RUN AND TARGET forgeon AND TARGET forgeon-service)
  add_test(NAME e2e_window_walk
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/window/run_window_walk.sh
      $<TARGET_FILE:forgeon> $<TARGET_FILE:forgeon-service> $<TARGET_FILE:forgeon_png_check>
      ${CMAKE_CURRENT_LIST_DIR}/window
      ${CMAKE_CURRENT_BINARY_DIR}/window-work)
  # X11 and Mesa keep allocations to the end of the process; everything else is still checked.
  set_tests_properties(e2e_window_walk PROPERTIES LABELS "e2e;frontend" TIMEOUT 300
                       ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  # Escape in a window: an open list, then its pop-up, then the panel close before the pause.
  add_test(NAME e2e_window_escape
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/window/run_window_escape.sh
      $<TARGET_FILE:forgeon> $<TARGET_FILE:forgeon-service> $<TARGET_FILE:forgeon_png_check>
      ${CMAKE_CURRENT_LIST_DIR}/window
      ${CMAKE_CURRENT_BINARY_DIR}/window-escape-work)
  set_tests_properties(e2e_window_escape PROPERTIES LABELS "e2e;frontend" TIMEOUT 300
                       ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
elseif(NOT FORGEON_XVFB_RUN)
  forgeon_window_tests_skipped(e2e_window_walk e2e_window_escape)
endif()
