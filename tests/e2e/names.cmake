# Names typed in Arabic, Chinese and Russian reach the preferences, the file names and the game
# package byte for byte: the first-run form and the editor against forgeon-service on loopback.
if(TARGET forgeon AND TARGET forgeon-service)
  add_test(NAME e2e_names_as_typed
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/names/run_names.sh
      $<TARGET_FILE:forgeon> $<TARGET_FILE:forgeon-service>
      ${CMAKE_CURRENT_LIST_DIR}/names
      ${CMAKE_CURRENT_BINARY_DIR}/names-work)
  set_tests_properties(e2e_names_as_typed PROPERTIES LABELS "e2e;shell" TIMEOUT 240)
endif()
