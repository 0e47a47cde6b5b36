# The front end's sources, named once for the window build (CMakeLists.txt) and the web build
# (web/CMakeLists.txt), which include this file. The web build links DUSTUP_FRONTEND_SHARED only,
# so a file named among the desktop's own cannot break it. The window build checks that every
# src/frontend/*.cpp is named in one of the two lists.
set(DUSTUP_FRONTEND_DIR ${CMAKE_CURRENT_LIST_DIR})

# Drawing, sound, input and the frame every front end runs.
set(DUSTUP_FRONTEND_SHARED
  AudioMixer.cpp
  FrameRunner.cpp
  InputMapper.cpp
  LostAttention.cpp
  OverlayDrawing.cpp
  Painter.cpp
  PlayerSettingsApply.cpp
  Renderer.cpp
  ServicePageDrawing.cpp
  ServiceScreens.cpp
  SoundSynth.cpp
  TouchFingers.cpp
  Translator.cpp
  ViewFit.cpp
  WidgetDrawing.cpp
  WorldDrawing.cpp)
list(TRANSFORM DUSTUP_FRONTEND_SHARED PREPEND ${DUSTUP_FRONTEND_DIR}/)

# The desktop window, `dustup play`, `dustup edit` and the PNG screenshots.
set(DUSTUP_FRONTEND_DESKTOP
  PlayCommand.cpp
  SceneEditor.cpp
  Screenshot.cpp
  VirtualPad.cpp
  Window.cpp)
list(TRANSFORM DUSTUP_FRONTEND_DESKTOP PREPEND ${DUSTUP_FRONTEND_DIR}/)

function(dustup_check_frontend_sources)
  file(GLOB present CONFIGURE_DEPENDS ${DUSTUP_FRONTEND_DIR}/*.cpp)
  list(REMOVE_ITEM present ${DUSTUP_FRONTEND_SHARED} ${DUSTUP_FRONTEND_DESKTOP})
  if(present)
    message(FATAL_ERROR "src/frontend/Sources.cmake names neither as shared nor as the desktop's own: ${present}")
  endif()
endfunction()
