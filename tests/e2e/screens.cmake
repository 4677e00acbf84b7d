# Every screen in each of the nine languages (screens/run_screens.sh), one test per language:
# captured, its layout checked with the drawing fonts, and every caption in the chosen language.
if(TARGET forgeon AND TARGET forgeon-service AND TARGET forgeon_png_check)
  foreach(lang RANGE 8)
    add_test(NAME e2e_screens_language_${lang}
      COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/screens/run_screens.sh
        $<TARGET_FILE:forgeon> $<TARGET_FILE:forgeon-service> $<TARGET_FILE:forgeon_png_check>
        ${CMAKE_CURRENT_LIST_DIR}/screens
        ${CMAKE_CURRENT_BINARY_DIR}/screens-work-${lang} ${lang})
    set_tests_properties(e2e_screens_language_${lang} PROPERTIES LABELS "e2e" TIMEOUT 600
                         ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endforeach()
endif()
