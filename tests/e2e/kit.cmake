# The kit demo (kit/run_kit_demo.sh): the real program opens KitDemoScene and a script plays it as
# a person would, headless and, where Xvfb exists, in a window; every capture is checked.
set(script_headless kit_demo.script)
set(shots_headless start rifle soldier brute paused dying)
set(script_window kit_window.script)
set(shots_window start rifle soldier paused)
foreach(mode headless window)
  if(mode STREQUAL "window")
    find_program(FORGEON_XVFB_RUN xvfb-run)
    if(NOT FORGEON_XVFB_RUN)
      forgeon_window_tests_skipped(e2e_kit_demo_window)
      continue()
    endif()
  endif()
  add_test(NAME e2e_kit_demo_${mode}
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/kit/run_kit_demo.sh
      $<TARGET_FILE:forgeon> $<TARGET_FILE:forgeon_png_check>
      ${CMAKE_CURRENT_LIST_DIR}/kit/${script_${mode}}
      ${CMAKE_CURRENT_BINARY_DIR}/kit-demo-${mode} ${mode} ${shots_${mode}})
  # Mesa (and X11 in the window) keep allocations to the end of the process.
  set_tests_properties(e2e_kit_demo_${mode} PROPERTIES LABELS "e2e;kit" TIMEOUT 180
                       ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endforeach()
