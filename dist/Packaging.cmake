# What a distribution takes from the build: the desktop entry, the AppStream metainfo and its
# screenshots, the icons, the man page, the licence, and the Debian package (CPack, `./run
# package`). Who made the game and where it lives are settings of the build, never guessed:
#   DUSTUP_DEVELOPER    the developer named in the metainfo
#   DUSTUP_HOMEPAGE     the game's homepage; the metainfo and the package name none when empty
#   DUSTUP_SCREENSHOTS  where the screenshots are published (default: the homepage's screenshots/)
#   DUSTUP_MAINTAINER   the package's maintainer, "Name <address>" (default: $DEBFULLNAME <$DEBEMAIL>)
set(DUSTUP_DEVELOPER "The Dustup developers" CACHE STRING "the developer named in the metainfo")
set(DUSTUP_HOMEPAGE "" CACHE STRING "the game's homepage (https://...); none when empty")
set(DUSTUP_SCREENSHOTS "" CACHE STRING "the address the screenshots are published under")
set(DUSTUP_MAINTAINER "" CACHE STRING "the Debian package's maintainer: Name <address>")
set(dist ${CMAKE_CURRENT_SOURCE_DIR}/dist)
set(DUSTUP_DIST_OUT ${CMAKE_CURRENT_BINARY_DIR}/dist)

include(${dist}/Metainfo.cmake)
dustup_write_metainfo(${DUSTUP_DIST_OUT}/${DUSTUP_ID}.metainfo.xml "${DUSTUP_DEVELOPER}" "${DUSTUP_HOMEPAGE}"
                      "${DUSTUP_SCREENSHOTS}")

foreach(scene name IN ZIP_LISTS DUSTUP_SCREENSHOT_SCENES DUSTUP_SCREENSHOT_NAMES)
  set(out ${DUSTUP_DIST_OUT}/screenshots/${name}.png)
  add_custom_command(OUTPUT ${out}
    COMMAND $<TARGET_FILE:dustup> --content ${CMAKE_CURRENT_SOURCE_DIR}/content shot --scene ${scene}
            --size 1280x720 --out ${out}
    DEPENDS dustup dustup-window VERBATIM)
  list(APPEND screenshotFiles ${out})
endforeach()
add_custom_target(screenshots DEPENDS ${screenshotFiles})

install(TARGETS dustup dustup-window RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/dustup)
install(FILES ${dist}/${DUSTUP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${dist}/${DUSTUP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${DUSTUP_DIST_OUT}/${DUSTUP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The PNG icons and the man page, when their tools are there (`./run package` installs them).
find_program(RSVG_CONVERT rsvg-convert)
find_program(HELP2MAN help2man)
find_program(GZIP gzip)
if(RSVG_CONVERT)
  foreach(size 16 22 24 32 48 64 128 256 512)
    set(out ${DUSTUP_DIST_OUT}/icons/${size}x${size}/${DUSTUP_ID}.png)
    add_custom_command(OUTPUT ${out} COMMAND ${CMAKE_COMMAND} -E make_directory ${DUSTUP_DIST_OUT}/icons/${size}x${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${out} ${dist}/${DUSTUP_ID}.svg
      DEPENDS ${dist}/${DUSTUP_ID}.svg VERBATIM)
    list(APPEND iconFiles ${out})
    install(FILES ${out} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(icons ALL DEPENDS ${iconFiles})
endif()
if(HELP2MAN AND GZIP)
  # The games' section: dustup.6 from `dustup --help`, and dustup-window.6 pointing at it.
  set(man ${DUSTUP_DIST_OUT}/man)
  file(WRITE ${man}/dustup-window.6 ".so man6/dustup.6\n")
  add_custom_command(OUTPUT ${man}/dustup.6.gz ${man}/dustup-window.6.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${man}
    COMMAND ${HELP2MAN} --no-info --section 6 --name "top-down western action game for touch screens"
            --output ${man}/dustup.6 $<TARGET_FILE:dustup>
    COMMAND ${GZIP} -9nkf ${man}/dustup.6 ${man}/dustup-window.6
    DEPENDS dustup VERBATIM)
  add_custom_target(manpage ALL DEPENDS ${man}/dustup.6.gz)
  install(FILES ${man}/dustup.6.gz ${man}/dustup-window.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(dist/DebianPackage.cmake)
