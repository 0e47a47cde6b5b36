# Installs the build into a fresh prefix, moves the prefix elsewhere, and runs the installed
# program from there: it must find its own content (not the source tree's) and pass its checks.
# -DBUILD=<build folder> -DWORK=<scratch folder>
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/first
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed: ${rc}")
endif()
file(RENAME ${WORK}/first ${WORK}/moved)
set(prefix ${WORK}/moved)
foreach(installed bin/dustup share/dustup/settings.json share/applications/io.dustup.dustup.desktop
        share/metainfo/io.dustup.dustup.metainfo.xml share/icons/hicolor/scalable/apps/io.dustup.dustup.svg)
  if(NOT EXISTS ${prefix}/${installed})
    message(FATAL_ERROR "not installed: ${installed}")
  endif()
endforeach()

execute_process(COMMAND env -u DUSTUP_CONTENT ${prefix}/bin/dustup --version
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^dustup [0-9]+\\.[0-9]+\\.[0-9]+")
  message(FATAL_ERROR "dustup --version: ${rc} '${out}'")
endif()
execute_process(COMMAND env -u DUSTUP_CONTENT ${prefix}/bin/dustup --verbose check
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "installed dustup check failed (${rc}): ${out}${err}")
endif()
if(NOT err MATCHES "content: ${prefix}/share/dustup")
  message(FATAL_ERROR "the installed program did not use its own content: ${err}")
endif()
file(REMOVE_RECURSE ${WORK})
