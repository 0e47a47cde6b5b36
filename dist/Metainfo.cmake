# The metainfo from its template: the developer, the homepage and the screenshots' address filled
# in (the build does it at configure time; the metainfo test with an address of its own).
set(DUSTUP_ID io.dustup.dustup)
set(DUSTUP_METAINFO_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/${DUSTUP_ID}.metainfo.xml.in)
# The screenshots of the store pages, taken by `dustup shot` (the `screenshots` target): the
# menu and the first room of each level, with their captions.
set(DUSTUP_SCREENSHOT_SCENES 0 1 2 3)
set(DUSTUP_SCREENSHOT_NAMES menu level1 level2 level3)
set(DUSTUP_SCREENSHOT_CAPTIONS "The menu" "The first room of the first level" "The first room of the second level"
                               "The first room of the third level")

# OUT: the metainfo to write; SCREENSHOTS: their address, by default the homepage's screenshots/.
function(dustup_write_metainfo OUT DUSTUP_DEVELOPER HOMEPAGE SCREENSHOTS)
  if(NOT SCREENSHOTS AND HOMEPAGE)
    string(REGEX REPLACE "/$" "" SCREENSHOTS ${HOMEPAGE})
    string(APPEND SCREENSHOTS /screenshots)
  endif()
  set(DUSTUP_METAINFO_URLS "")
  if(HOMEPAGE)
    string(APPEND DUSTUP_METAINFO_URLS "  <url type=\"homepage\">${HOMEPAGE}</url>\n")
  endif()
  if(SCREENSHOTS)
    string(APPEND DUSTUP_METAINFO_URLS "  <screenshots>\n")
    foreach(scene name caption IN ZIP_LISTS DUSTUP_SCREENSHOT_SCENES DUSTUP_SCREENSHOT_NAMES DUSTUP_SCREENSHOT_CAPTIONS)
      set(type "")
      if(scene EQUAL 0)
        set(type " type=\"default\"")
      endif()
      string(APPEND DUSTUP_METAINFO_URLS "    <screenshot${type}>\n      <caption>${caption}</caption>\n"
             "      <image type=\"source\" width=\"1280\" height=\"720\">${SCREENSHOTS}/${name}.png</image>\n"
             "    </screenshot>\n")
    endforeach()
    string(APPEND DUSTUP_METAINFO_URLS "  </screenshots>\n")
  endif()
  configure_file(${DUSTUP_METAINFO_TEMPLATE} ${OUT} @ONLY)
endfunction()
