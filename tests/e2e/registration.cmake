# First run against the maker's web service: a CTest that starts forgeon-service on a free port
# and drives `forgeon --headless --script` through the registration form.
if(TARGET forgeon AND TARGET forgeon-service)
  add_test(NAME e2e_registration
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/registration/run_registration.sh
      $<TARGET_FILE:forgeon> $<TARGET_FILE:forgeon-service>
      ${CMAKE_CURRENT_LIST_DIR}/registration
      ${CMAKE_CURRENT_BINARY_DIR}/registration-work)
  set_tests_properties(e2e_registration PROPERTIES LABELS "e2e;shell" TIMEOUT 180)
endif()
