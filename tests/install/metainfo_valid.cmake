# The metainfo validates without a single remark of `appstreamcli validate --pedantic`, as the
# build writes it and with a homepage and screenshots filled in; its newest release is the
# project's version. -DWORK=<scratch folder> -DBUILT=<the build's metainfo> -DVERSION=<version>
include(${CMAKE_CURRENT_LIST_DIR}/../../dist/Metainfo.cmake)
file(REMOVE_RECURSE ${WORK})
dustup_write_metainfo(${WORK}/addressed.xml "The Dustup developers" "https://dustup.invalid/" "")
foreach(metainfo ${BUILT} ${WORK}/addressed.xml)
  execute_process(COMMAND appstreamcli validate --pedantic --no-net ${metainfo}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "Validation was successful\\.\n*$")
    message(FATAL_ERROR "${metainfo}: ${out}${err}")
  endif()
endforeach()
file(READ ${WORK}/addressed.xml text)
foreach(expected "<url type=\"homepage\">https://dustup.invalid/</url>"
        "width=\"1280\" height=\"720\">https://dustup.invalid/screenshots/menu.png</image>"
        "https://dustup.invalid/screenshots/level3.png" "<project_license>MIT</project_license>")
  string(FIND "${text}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the metainfo lacks ${expected}")
  endif()
endforeach()
string(REGEX MATCH "<release version=\"([^\"]+)\"" newest "${text}")
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "the newest release of the metainfo is ${CMAKE_MATCH_1}, the project's version ${VERSION}")
endif()
file(REMOVE_RECURSE ${WORK})
