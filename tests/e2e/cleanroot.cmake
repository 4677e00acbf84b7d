# The service's bundle in a clean Debian root that has only a player's base system
# (cleanroot/run_clean_root.sh): run headless through a win and captured in a window under the
# root's own Xvfb, matching the captures e2e_finished_game took on this machine.
if(TEST e2e_finished_game AND TARGET forgeon_png_check)
  set_tests_properties(e2e_finished_game PROPERTIES FIXTURES_SETUP released_bundle_from_service)
  add_test(NAME e2e_clean_root
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/cleanroot/run_clean_root.sh
      $<TARGET_FILE:forgeon_png_check>
      ${CMAKE_CURRENT_LIST_DIR}/cleanroot
      ${CMAKE_CURRENT_BINARY_DIR}/finished-game
      ${CMAKE_CURRENT_BINARY_DIR}/clean-root-work)
  # The first run makes the root (a few minutes); later runs find it in the cache.
  set_tests_properties(e2e_clean_root PROPERTIES LABELS "e2e;released" TIMEOUT 900 SKIP_RETURN_CODE 77
    FIXTURES_REQUIRED released_bundle_from_service)
endif()
