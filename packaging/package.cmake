# The installed documents and the Debian package (make deb). More files to install, such as
# a desktop entry or an icon, need only their install() rule wherever they live: cpack packs
# everything installed.
set(LUMENOHM_MAINTAINER "lumenohm maintainers <maintainers@lumenohm.org>")

# Documents compressed as Debian wants them: best compression, no name or time stamp, so
# the same text gives the same bytes.
find_program(LUMENOHM_GZIP gzip REQUIRED)
set(LUMENOHM_DOC_DIR "${PROJECT_BINARY_DIR}/doc")
function(lumenohm_gzip source name)
  set(plain "${LUMENOHM_DOC_DIR}/${name}")
  add_custom_command(
    OUTPUT "${plain}.gz"
    COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${plain}"
    COMMAND "${LUMENOHM_GZIP}" -9nf "${plain}"
    DEPENDS "${source}"
    VERBATIM)
endfunction()
lumenohm_gzip("${PROJECT_SOURCE_DIR}/docs/lumenohm.1" lumenohm.1)
lumenohm_gzip("${PROJECT_SOURCE_DIR}/packaging/changelog" changelog.Debian)
add_custom_target(lumenohm_docs ALL
  DEPENDS "${LUMENOHM_DOC_DIR}/lumenohm.1.gz" "${LUMENOHM_DOC_DIR}/changelog.Debian.gz")

# The machine-readable copyright file carries the project's licence from LICENSE and the
# font licence as shipped with the glyphs, in the file format's continuation lines (a blank
# line is " ."): `out` is `file` from `first` up to `before` (the end when empty).
function(lumenohm_copyright_lines out file first before)
  file(READ "${file}" text)
  string(FIND "${text}" "${first}" start)
  string(SUBSTRING "${text}" ${start} -1 text)
  if(before)
    string(FIND "${text}" "${before}" end)
    string(SUBSTRING "${text}" 0 ${end} text)
  endif()
  string(STRIP "${text}" text)
  string(REGEX REPLACE "[ \t]+\n" "\n" text "${text}")
  string(REPLACE "\n" "\n " text " ${text}")
  string(REGEX REPLACE "\n \n" "\n .\n" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
endfunction()
lumenohm_copyright_lines(LUMENOHM_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE" "Permission"
                         "The 8x16 glyphs")
lumenohm_copyright_lines(LUMENOHM_FONT_LICENSE
                         "${PROJECT_SOURCE_DIR}/pc/fonts/LICENSE-font.txt" "PREAMBLE" "")
configure_file(packaging/copyright.in "${LUMENOHM_DOC_DIR}/copyright" @ONLY)

install(FILES "${LUMENOHM_DOC_DIR}/lumenohm.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${LUMENOHM_DOC_DIR}/copyright" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
# Debian's own files go into the package only (cpack asks for them), never into a prefix
# such as /usr/local.
install(FILES "${LUMENOHM_DOC_DIR}/changelog.Debian.gz" DESTINATION "${CMAKE_INSTALL_DOCDIR}"
        COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES packaging/lintian-overrides RENAME lumenohm
        DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides"
        COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumenohm)
set(CPACK_PACKAGE_CONTACT "${LUMENOHM_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "series resistor calculator for LEDs, in the terminal or a window")
# The long description as control-file lines of at most 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "lumenohm computes the series resistor for a light-emitting diode from its"
  "forward voltage, the supply voltage, the LED current and a tolerance series"
  "(1, 5 or 10 percent), and picks the nearest standard value of the E96, E24"
  "or E12 series."
  ""
  "It runs full-screen in the terminal in the style of a PC console program: a"
  "title screen, an entry form, and the circuit drawn on a 640x480 16-colour"
  "graphics screen, shown as a kitty graphics or sixel image where the terminal"
  "can show one and as character cells elsewhere. It also runs in a desktop"
  "window that shows the PC screen pixel for pixel.")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends and Recommends are worked out in cpack_config.cmake, the program's and the window
# module's libraries apart.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_LUMENOHM_PROGRAM "${PROJECT_BINARY_DIR}/lumenohm")
if(TARGET lumenohm_window_module)
  set(CPACK_LUMENOHM_WINDOW_MODULE
      "${PROJECT_BINARY_DIR}/${LUMENOHM_BUILD_TREE_MODULE_DIR}/lumenohm-window.so")
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_LUMENOHM_OBJCOPY "${CMAKE_OBJCOPY}")
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/packaging/strip_notes.cmake")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The package and cpack's scratch tree stay in the build directory, wherever cpack is run.
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}")
# Everything installed, and the Debian files above.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};ALL;/" "${PROJECT_BINARY_DIR};${PROJECT_NAME};debian;/")
# cpack refuses anything but a Release build (make deb configures one).
set(CPACK_LUMENOHM_BUILD_TYPE "${CMAKE_BUILD_TYPE}")
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/packaging/cpack_config.cmake")
include(CPack)

if(LUMENOHM_TESTS)
  # A Release build of its own beside this one: the first run builds the program again.
  add_test(NAME deb_package
           COMMAND ${CMAKE_COMMAND} -E env JOBS=2
                   sh "${PROJECT_SOURCE_DIR}/packaging/deb_test.sh" "${PROJECT_BINARY_DIR}"
                   "-DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}")
  set_tests_properties(deb_package PROPERTIES TIMEOUT 600 PROCESSORS 2)
endif()
