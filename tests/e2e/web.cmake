# The browser build as a player meets it: a two-level game made through the maker's menu, built
# for the web, opened in Debian's Chromium (puppeteer-core), level 0 won, the page reloaded and
# level 1 found open. It needs the web preset's build (scripts/build-web.sh, which .ci/run runs
# first) and the dependency cache's Node.js modules; without them it reports itself skipped.
if(TARGET forgeon AND TARGET forgeon-service)
  # Tests run in homes of their own, so the dependency cache is named as the configuring user sees it.
  if(DEFINED ENV{FORGEON_WEB_DEPS})
    set(web_deps "$ENV{FORGEON_WEB_DEPS}")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(web_deps "$ENV{XDG_CACHE_HOME}/forgeon-web-deps")
  else()
    set(web_deps "$ENV{HOME}/.cache/forgeon-web-deps")
  endif()
  add_test(NAME e2e_web_browser
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/web/run_web_game.sh
      $<TARGET_FILE:forgeon> $<TARGET_FILE:forgeon-service>
      ${CMAKE_CURRENT_LIST_DIR}
      ${CMAKE_CURRENT_BINARY_DIR}/web-work)
  set_tests_properties(e2e_web_browser PROPERTIES LABELS "e2e;web" TIMEOUT 1500 SKIP_RETURN_CODE 77
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0;FORGEON_WEB_PLAYER=${PROJECT_SOURCE_DIR}/build/web/src;FORGEON_WEB_DEPS=${web_deps}")
endif()
