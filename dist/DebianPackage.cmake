# The Debian package through CPack (`./run package`, or `cpack -G DEB` in the build folder):
# stripped programs, their library dependencies from dpkg-shlibdeps, the system font the game
# draws its texts with, and the copyright file and changelog Debian's tools look for.
set(maintainer "${DUSTUP_MAINTAINER}")
if(NOT maintainer AND DEFINED ENV{DEBEMAIL})
  set(maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
endif()
if(NOT maintainer)
  # As Debian's own tools do without DEBEMAIL: the user at this machine.
  cmake_host_system_information(RESULT host QUERY FQDN)
  execute_process(COMMAND id -un OUTPUT_VARIABLE user OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(maintainer "${DUSTUP_DEVELOPER} <${user}@${host}>")
endif()
set(debDoc ${CMAKE_INSTALL_DATADIR}/doc/dustup)

# The changelog from the newest release of the metainfo (its note in one line of the changelog):
# its version must be the project's.
file(READ ${dist}/${DUSTUP_ID}.metainfo.xml.in metainfo)
string(REGEX MATCH "<release version=\"([^\"]+)\" date=\"([0-9-]+)\">[ \n]*<description>[ \n]*<p>([^<]*)</p>" release
       "${metainfo}")
set(releaseVersion "${CMAKE_MATCH_1}")
set(releaseDate "${CMAKE_MATCH_2}")
set(releaseNote "${CMAKE_MATCH_3}")
if(NOT releaseVersion STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "the newest release of the metainfo is '${releaseVersion}', the project's version ${PROJECT_VERSION}")
endif()
execute_process(COMMAND date -u -R -d "${releaseDate}" OUTPUT_VARIABLE releaseStamp OUTPUT_STRIP_TRAILING_WHITESPACE)
file(CONFIGURE OUTPUT ${DUSTUP_DIST_OUT}/changelog
  CONTENT "dustup (${PROJECT_VERSION}) unstable; urgency=medium\n\n  * ${releaseNote}\n\n -- ${maintainer}  ${releaseStamp}\n")
if(GZIP)
  add_custom_command(OUTPUT ${DUSTUP_DIST_OUT}/changelog.gz
    COMMAND ${GZIP} -9nkf ${DUSTUP_DIST_OUT}/changelog DEPENDS ${DUSTUP_DIST_OUT}/changelog VERBATIM)
  add_custom_target(changelog ALL DEPENDS ${DUSTUP_DIST_OUT}/changelog.gz)
  install(FILES ${DUSTUP_DIST_OUT}/changelog.gz DESTINATION ${debDoc} COMPONENT deb EXCLUDE_FROM_ALL)
endif()
install(FILES ${dist}/copyright DESTINATION ${debDoc} COMPONENT deb EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dustup)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${maintainer}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "top-down western action game for touch screens")
set(CPACK_PACKAGE_DESCRIPTION
    "Pick a character and a level, walk from room to room with the on-screen\njoystick, aim and fire with touches, dash, buy guns with coins and fight your\nway past bandits, hazards and three bosses. On the desktop the mouse is a\nfinger, the keys hold the joystick and a game controller plays too.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
if(DUSTUP_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${DUSTUP_HOMEPAGE})
endif()
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/package)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_CURRENT_BINARY_DIR};dustup;ALL;/;${CMAKE_CURRENT_BINARY_DIR};dustup;deb;/")
include(CPack)
