# A released game as a player gets it: the bundle folder is assembled exactly as
# docs/released-bundle.md lays it out (the installed game component, the launcher, the catalogue
# with the delivered game, the text resources), then run through its launcher with a home of its
# own: the first start unpacks and wins level 0, the restart finds level 1 open, and with XVFB
# the front page is captured in a window.
# -DBUILD=<build folder> -DSOURCE=<this folder> -DWORK=<working folder> [-DXVFB=<xvfb-run>]
file(REMOVE_RECURSE "${WORK}")
set(bundle "${WORK}/Outbreak-linux-x86_64")
set(share "${bundle}/share/forgeon")

execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --component game --prefix "${bundle}"
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "installing the game component failed:\n${err}")
endif()
file(WRITE "${bundle}/play" "#!/bin/sh\nhere=$(cd \"$(dirname \"$0\")\" && pwd)\nexec \"$here/bin/forgeon\" --released \"$here\" \"$@\"\n")
file(CHMOD "${bundle}/play" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The catalogue with downloadedGameData filled in: identifier, name and every package entry as
# key "?" value, in stored order.
file(READ "${share}/GameDataScriptableDefault.json" catalogue)
file(STRINGS "${SOURCE}/game/delivered_lines.txt" lines ENCODING UTF-8)
set(array "[]")
set(i 0)
foreach(line IN LISTS lines)
  string(REPLACE "\\" "\\\\" escaped "${line}")
  string(REPLACE "\"" "\\\"" escaped "${escaped}")
  string(JSON array SET "${array}" ${i} "\"${escaped}\"")
  math(EXPR i "${i} + 1")
endforeach()
string(JSON catalogue SET "${catalogue}" downloadedGameData uniqueId "\"relgame00001\"")
string(JSON catalogue SET "${catalogue}" downloadedGameData gameName "\"Outbreak\"")
string(JSON catalogue SET "${catalogue}" downloadedGameData gameDataListGlobal "${array}")
file(WRITE "${share}/GameDataScriptableDefault.json" "${catalogue}")
file(COPY "${SOURCE}/game/resources" DESTINATION "${share}")

# A home of its own: the game's folders must appear below it, and nowhere else.
set(home "${WORK}/home")
file(MAKE_DIRECTORY "${home}")
set(env ${CMAKE_COMMAND} -E env HOME=${home} XDG_DATA_HOME=${home}/.local/share XDG_CONFIG_HOME=${home}/.config
        ASAN_OPTIONS=detect_leaks=0)
set(data "${home}/.local/share/forgeon-games/relgame00001_Outbreak")

# play(SCRIPT headless|window)
function(play script mode)
  if(mode STREQUAL "window")
    set(launch ${XVFB} -a -s "-screen 0 1280x720x24" "${bundle}/play")
  else()
    set(launch "${bundle}/play" --headless)
  endif()
  execute_process(COMMAND ${env} ${launch} --script "${SOURCE}/${script}"
                  WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 240)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${script}: exit status ${rc}\n--- stdout:\n${out}\n--- stderr:\n${err}")
  endif()
  message(STATUS "${script} passed")
endfunction()

play(released_first.script headless)
file(READ "${data}/raceDoneList" won)
if(NOT won STREQUAL "0#0\n0#1\n")
  message(FATAL_ERROR "raceDoneList holds '${won}', expected 0#0 and 0#1")
endif()
if(EXISTS "${home}/.local/share/forgeon" OR EXISTS "${home}/.config/forgeon")
  message(FATAL_ERROR "the released game touched the maker's own folders")
endif()
if(NOT EXISTS "${home}/.config/forgeon-games/relgame00001_Outbreak")
  message(FATAL_ERROR "the released game has no configuration folder of its own")
endif()

play(released_again.script headless)

if(XVFB)
  play(released_window.script window)
  foreach(shot released_front_page released_levels released_controls)
    if(NOT EXISTS "${WORK}/${shot}.png")
      message(FATAL_ERROR "no capture ${shot}.png")
    endif()
  endforeach()
endif()
