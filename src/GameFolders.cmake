# The game's folders, lowest first: each may include the runtime and the folders before it
# (tests/platform/LayeringTest.cpp holds the same order). Named once for the window build
# (CMakeLists.txt) and the web build (web/CMakeLists.txt), which include this file.
set(DUSTUP_GAME_FOLDERS game player world enemies bosses shop online interface)

set(DUSTUP_GAME_SOURCE_GLOBS)
foreach(folder ${DUSTUP_GAME_FOLDERS})
  list(APPEND DUSTUP_GAME_SOURCE_GLOBS ${CMAKE_CURRENT_LIST_DIR}/${folder}/*.cpp)
endforeach()
