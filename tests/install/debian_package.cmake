# Builds the Debian package with CPack, unpacks it into a scratch root (dpkg -x) and runs the
# program from there: its version, and `check` on the content the package put beside it.
# -DBUILD=<build folder> -DWORK=<scratch folder>
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND cpack -G DEB -B ${WORK}/package WORKING_DIRECTORY ${BUILD}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB deb ${WORK}/package/dustup_*.deb)
if(NOT rc EQUAL 0 OR NOT deb)
  message(FATAL_ERROR "cpack failed (${rc}): ${out}${err}")
endif()
execute_process(COMMAND dpkg -x ${deb} ${WORK}/root RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg -x ${deb}: ${rc}")
endif()
file(GLOB program LIST_DIRECTORIES false ${WORK}/root/usr/bin/dustup ${WORK}/root/usr/games/dustup)
foreach(packed usr/share/dustup/settings.json usr/share/doc/dustup/copyright usr/share/doc/dustup/changelog.gz
        usr/share/man/man6/dustup.6.gz usr/share/icons/hicolor/48x48/apps/io.dustup.dustup.png
        usr/share/metainfo/io.dustup.dustup.metainfo.xml usr/share/applications/io.dustup.dustup.desktop)
  if(NOT EXISTS ${WORK}/root/${packed})
    message(FATAL_ERROR "not in the package: ${packed}")
  endif()
endforeach()
execute_process(COMMAND file -b ${program} OUTPUT_VARIABLE kind)
if(NOT kind MATCHES ", stripped")
  message(FATAL_ERROR "the packaged program is not stripped: ${kind}")
endif()

execute_process(COMMAND env -u DUSTUP_CONTENT ${program} --version
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^dustup [0-9]+\\.[0-9]+\\.[0-9]+")
  message(FATAL_ERROR "packaged dustup --version: ${rc} '${out}'")
endif()
execute_process(COMMAND env -u DUSTUP_CONTENT ${program} --verbose check
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err MATCHES "content: ${WORK}/root/usr/share/dustup")
  message(FATAL_ERROR "packaged dustup check (${rc}) did not pass on its own content: ${out}${err}")
endif()
file(REMOVE_RECURSE ${WORK})
