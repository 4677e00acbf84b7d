# The home guard (cmake/ForgeonTestIsolation.cmake).
#   -DMODE=arm -DGUARD=DIR -DHOMES=DIR   empty the guard folder and the per-test homes
#   -DMODE=check -DGUARD=DIR             fail when anything appeared in the guard folder
#   -DMODE=selftest -DGUARD=DIR -DSCRIPT=this file   a write into the guard makes check fail
if(MODE STREQUAL "arm")
  file(REMOVE_RECURSE "${GUARD}" "${HOMES}")
  file(MAKE_DIRECTORY "${GUARD}")
elseif(MODE STREQUAL "check")
  file(GLOB_RECURSE written LIST_DIRECTORIES true RELATIVE "${GUARD}" "${GUARD}/*")
  if(written)
    list(JOIN written "\n  " listed)
    message(FATAL_ERROR "tests wrote into the home they were started with (${GUARD}):\n  ${listed}\n"
                        "give the test its own folders (cmake/ForgeonTestIsolation.cmake)")
  endif()
elseif(MODE STREQUAL "selftest")
  function(run_guard mode expect_fail)
    execute_process(COMMAND ${CMAKE_COMMAND} -DMODE=${mode} "-DGUARD=${GUARD}" "-DHOMES=${GUARD}-homes"
                            -P "${SCRIPT}"
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(expect_fail AND rc EQUAL 0)
      message(FATAL_ERROR "guard ${mode} passed although the home was written")
    elseif(NOT expect_fail AND NOT rc EQUAL 0)
      message(FATAL_ERROR "guard ${mode} failed on an untouched home:\n${err}")
    endif()
    set(guard_err "${err}" PARENT_SCOPE)
  endfunction()
  run_guard(arm FALSE)
  run_guard(check FALSE)
  # A hidden file deep down, as programs write them (~/.config/forgeon/settings.json).
  file(WRITE "${GUARD}/.config/forgeon/settings.json" "{}")
  run_guard(check TRUE)
  if(NOT guard_err MATCHES "settings.json")
    message(FATAL_ERROR "the guard's report does not name what was written:\n${guard_err}")
  endif()
  run_guard(arm FALSE)
  run_guard(check FALSE)
else()
  message(FATAL_ERROR "MODE must be arm, check or selftest")
endif()
