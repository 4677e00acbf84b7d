# Writes OUTPUT, the definitions of common/BuildInfo.h, from VERSION and the commit of SOURCE.
# Run at every build; the file is rewritten only when its text changes, so an unchanged commit
# rebuilds nothing.
set(commit "unknown")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE}" rev-parse --short=12 HEAD
                  RESULT_VARIABLE rc OUTPUT_VARIABLE hash OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(rc EQUAL 0 AND hash)
    set(commit "${hash}")
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE}" diff --quiet HEAD --
                    RESULT_VARIABLE dirty OUTPUT_QUIET ERROR_QUIET)
    if(NOT dirty EQUAL 0)
      string(APPEND commit "+dirty")
    endif()
  endif()
endif()
string(CONCAT text
  "#include \"common/BuildInfo.h\"\n\nnamespace common {\n\n"
  "std::string_view buildVersion() { return \"${VERSION}\"; }\n"
  "std::string_view buildCommit() { return \"${commit}\"; }\n\n}  // namespace common\n")
file(WRITE "${OUTPUT}.new" "${text}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${OUTPUT}.new" "${OUTPUT}")
file(REMOVE "${OUTPUT}.new")
