# The editor as a person uses it: register against forgeon-service on a free loopback port, create
# a forest level from the main menu, edit and save it, check the level file and the game package
# entry by entry, reopen it from the level list and delete it.
if(TARGET forgeon AND TARGET forgeon-service)
  add_test(NAME e2e_editor_session
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/editor/run_editor.sh
      $<TARGET_FILE:forgeon> $<TARGET_FILE:forgeon-service>
      ${CMAKE_CURRENT_LIST_DIR}/editor
      ${CMAKE_CURRENT_BINARY_DIR}/editor-work)
  set_tests_properties(e2e_editor_session PROPERTIES LABELS "e2e;editor" TIMEOUT 300)
endif()
