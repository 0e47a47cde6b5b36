# A fourth level added by content alone: the game's content copied, with the fixture's settings
# (five scenes, four levels listed) and its scene laid over it. The result must pass `check`,
# and the fixture's scenario must pick the level from the menu's panel, play it to its exit and
# find it marked cleared back in the menu.
file(REMOVE_RECURSE ${WORK})
file(COPY ${SOURCE}/content DESTINATION ${WORK})
# Copied over the content's own (file(COPY) passes over a file of the same time stamp).
file(COPY_FILE ${SOURCE}/tests/content/fourth_level/settings.json ${WORK}/content/settings.json)
file(COPY ${SOURCE}/tests/content/fourth_level/scenes DESTINATION ${WORK}/content)
foreach(command "check" "sim;${SOURCE}/tests/content/fourth_level/play.json")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}/data ${DUSTUP} --content ${WORK}/content ${command}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "dustup ${command} exited ${code}:\n${out}${err}")
  endif()
endforeach()
