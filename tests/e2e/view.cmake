# The 3D views in a window under Xvfb (view/run_view_window.sh): the view-only tour, and enemy
# groups placed by clicking their markers in the editor's view.
find_program(FORGEON_XVFB_RUN_FOR_VIEW xvfb-run)
if(FORGEON_XVFB_RUN_FOR_VIEW AND TARGET forgeon AND TARGET forgeon-service AND TARGET forgeon_png_check)
  add_test(NAME e2e_view_window
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/view/run_view_window.sh
      $<TARGET_FILE:forgeon> $<TARGET_FILE:forgeon-service> $<TARGET_FILE:forgeon_png_check>
      ${CMAKE_CURRENT_LIST_DIR}/view
      ${CMAKE_CURRENT_BINARY_DIR}/view-work)
  # X11 and Mesa keep allocations to the end of the process; everything else is still checked.
  set_tests_properties(e2e_view_window PROPERTIES LABELS "e2e;frontend" TIMEOUT 300
                       ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
elseif(NOT FORGEON_XVFB_RUN_FOR_VIEW)
  forgeon_window_tests_skipped(e2e_view_window)
endif()
