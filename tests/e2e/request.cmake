# The compiled-game request as a person makes it: a two-level game saved, a desktop build asked of
# forgeon-service on a free port, and what the service recorded, stored and mailed checked.
if(TARGET forgeon AND TARGET forgeon-service)
  add_test(NAME e2e_request
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/request/run_request.sh
      $<TARGET_FILE:forgeon> $<TARGET_FILE:forgeon-service>
      ${CMAKE_CURRENT_LIST_DIR}/request
      ${CMAKE_CURRENT_BINARY_DIR}/request-work)
  set_tests_properties(e2e_request PROPERTIES LABELS "e2e;shell" TIMEOUT 300
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()
