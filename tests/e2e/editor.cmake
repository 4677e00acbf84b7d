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

# Undo and redo as a person uses them: in a real window under Xvfb, two enemy groups placed, one
# undone and redone with Ctrl+Z and Ctrl+Y, the light red on a change and green after Ctrl+S, and
# after a restart of the program the history still undoes, byte for byte. (forgeon_png_check
# comes from window.cmake.)
find_program(FORGEON_XVFB_RUN_FOR_UNDO xvfb-run)
if(FORGEON_XVFB_RUN_FOR_UNDO AND TARGET forgeon AND TARGET forgeon-service)
  add_test(NAME e2e_editor_undo_window
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/editor/run_undo_window.sh
      $<TARGET_FILE:forgeon> $<TARGET_FILE:forgeon-service> $<TARGET_FILE:forgeon_png_check>
      ${CMAKE_CURRENT_LIST_DIR}/editor
      ${CMAKE_CURRENT_BINARY_DIR}/editor-undo-work)
  # X11 and Mesa keep allocations to the end of the process; everything else is still checked.
  set_tests_properties(e2e_editor_undo_window PROPERTIES LABELS "e2e;editor;frontend" TIMEOUT 300
                       ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()

# The level's look: the fog's density and start undone byte for byte, and Ctrl+S leaving the
# camera where it stood (both runs headless).
if(TARGET forgeon AND TARGET forgeon-service)
  add_test(NAME e2e_editor_look
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/editor/run_look.sh
      $<TARGET_FILE:forgeon> $<TARGET_FILE:forgeon-service>
      ${CMAKE_CURRENT_LIST_DIR}/editor
      ${CMAKE_CURRENT_BINARY_DIR}/editor-look-work)
  set_tests_properties(e2e_editor_look PROPERTIES LABELS "e2e;editor" TIMEOUT 300)
endif()

# The look panels beside a live level, in a real window under Xvfb at 1280x720 and 1024x600, in
# English and German: captured, their layout and captions checked (forgeon_png_check comes from
# window.cmake).
find_program(FORGEON_XVFB_RUN_FOR_LOOK xvfb-run)
if(FORGEON_XVFB_RUN_FOR_LOOK AND TARGET forgeon AND TARGET forgeon-service)
  add_test(NAME e2e_editor_look_panels_window
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/editor/run_look_panels.sh
      $<TARGET_FILE:forgeon> $<TARGET_FILE:forgeon-service> $<TARGET_FILE:forgeon_png_check>
      ${CMAKE_CURRENT_LIST_DIR}/editor
      ${CMAKE_CURRENT_BINARY_DIR}/editor-look-panels-work)
  set_tests_properties(e2e_editor_look_panels_window PROPERTIES LABELS "e2e;editor;frontend" TIMEOUT 400
                       ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()
