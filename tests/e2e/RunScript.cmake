# Runs one script in a fresh working folder and checks the exit status and the error output.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
# WINDOWED runs the same script in a window on a private X server (xvfb-run picks a free display).
if(WINDOWED)
  set(launch xvfb-run -a "${FORGEON}")
else()
  set(launch "${FORGEON}" --headless)
endif()
execute_process(
  COMMAND ${launch} --data-dir "${WORK}/data" --config-dir "${WORK}/config"
          --device-id e2e-device --script "${SCRIPT}"
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 280)
if(NOT "${rc}" STREQUAL "${EXPECT_RC}")
  message(FATAL_ERROR "exit status ${rc}, expected ${EXPECT_RC}\n--- stdout:\n${out}\n--- stderr:\n${err}")
endif()
if(NOT "${EXPECT_ERR}" STREQUAL "" AND NOT err MATCHES "${EXPECT_ERR}")
  message(FATAL_ERROR "stderr does not say \"${EXPECT_ERR}\":\n${err}")
endif()
if(NOT "${EXPECT_FILE}" STREQUAL "" AND NOT EXISTS "${WORK}/${EXPECT_FILE}")
  message(FATAL_ERROR "the run did not write ${EXPECT_FILE}")
endif()
