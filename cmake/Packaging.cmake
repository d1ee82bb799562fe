# Installation and the Debian package: the program, its resources, and what a Linux desktop
# needs to list it. The program looks for res/ in the working directory, beside itself, then in
# these data folders (platform/ResourcePath.h); both are compiled in, the second relative to the
# executable so that an installation moved to another prefix still finds its resources.
include(GNUInstallDirs)
set(CURVEMILL_APP_ID io.curvemill.Curvemill)
# The day this version was released: the metainfo's release entry, the manual page's date and
# the package's changelog. Changed together with the version in project().
set(CURVEMILL_RELEASE_DATE 2026-12-13)
set(CURVEMILL_MAINTAINER "The Curvemill developers <developers@curvemill.io>")

set(CURVEMILL_DATA_DIR ${CMAKE_INSTALL_FULL_DATADIR}/curvemill)
file(RELATIVE_PATH CURVEMILL_DATA_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CURVEMILL_DATA_DIR})
set_source_files_properties(platform/ResourcePath.cpp PROPERTIES COMPILE_DEFINITIONS
  "CURVEMILL_DATA_DIR=\"${CURVEMILL_DATA_DIR}\";CURVEMILL_DATA_FROM_BIN=\"${CURVEMILL_DATA_FROM_BIN}\"")

# Whatever the installing user's umask, folders are 0755 as Debian wants them in a package
# (files get 0644 and the program 0755 anyway).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS curvemill RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The fonts are placed in res/ by the build (CMakeLists.txt), which the program's target waits for.
install(FILES res/coders_crux.ttf res/04B_03__.ttf DESTINATION ${CMAKE_INSTALL_DATADIR}/curvemill/res)
install(DIRECTORY res/Skin2 DESTINATION ${CMAKE_INSTALL_DATADIR}/curvemill/res)
install(FILES data/${CURVEMILL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY data/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
# The window's icon is the desktop entry's, found under res/ like the other resources: a link,
# relative so that it holds wherever the tree is installed or unpacked.
file(RELATIVE_PATH icon_target ${CURVEMILL_DATA_DIR}/res
     ${CMAKE_INSTALL_FULL_DATADIR}/icons/hicolor/128x128/apps/${CURVEMILL_APP_ID}.png)
install(CODE "set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/curvemill/res/icon.png\")
  file(REMOVE \"\${link}\")
  file(CREATE_LINK \"${icon_target}\" \"\${link}\" SYMBOLIC)
  message(STATUS \"Installing: \${link} -> ${icon_target}\")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${link}\")")

# One version, from project(), in the metainfo, the manual page and the package.
configure_file(data/${CURVEMILL_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/${CURVEMILL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${CURVEMILL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The manual page also names the data folders this build looks in. Compressed as Debian wants it,
# without a name or time stamp in the gzip header so that the same sources give the same package.
configure_file(data/curvemill.1.in ${CMAKE_BINARY_DIR}/curvemill.1 @ONLY)
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/curvemill.1.gz
  COMMAND ${GZIP} -9nc ${CMAKE_BINARY_DIR}/curvemill.1 > ${CMAKE_BINARY_DIR}/curvemill.1.gz
  DEPENDS ${CMAKE_BINARY_DIR}/curvemill.1 VERBATIM)
add_custom_target(curvemill_manual ALL DEPENDS ${CMAKE_BINARY_DIR}/curvemill.1.gz)
add_dependencies(curvemill curvemill_manual)
install(FILES ${CMAKE_BINARY_DIR}/curvemill.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package (make deb). Debian keeps a program's licence and history beside its other
# documentation; a plain make install has no use for them.
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CURVEMILL_MAINTAINER}")
execute_process(COMMAND date -u -R -d "${CURVEMILL_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE CURVEMILL_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)
# The version has no Debian revision (the package is its own upstream), and Debian names such a
# package's changelog changelog.gz, not changelog.Debian.gz.
configure_file(data/changelog.in ${CMAKE_BINARY_DIR}/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND ${GZIP} -9nc ${CMAKE_BINARY_DIR}/changelog > ${CMAKE_BINARY_DIR}/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/changelog VERBATIM)
add_custom_target(curvemill_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
add_dependencies(curvemill curvemill_changelog)
install(FILES data/copyright ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/curvemill COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME curvemill)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Curvemill developers")
set(CPACK_PACKAGE_CONTACT "${CURVEMILL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "plotter for functions of one variable, with parameter sliders")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Curvemill is a small, fast plotter for functions of one variable. Type up
to ten expressions in x, such as sin(x*a) or exp(-x*x), switch each on or
off or draw it bold, and every curve is redrawn sixty times a second in its
own colour. Four parameters, a to d, are driven by sliders over ranges you
type; an expression can use the value of another one. Pan by dragging, zoom
with the wheel or the arrow keys, export the plot as a PNG picture and copy
expressions through the clipboard.")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Dependencies are what dpkg-shlibdeps finds the binary linked against, nothing guessed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Except two that no tool can see: SDL opens libGL.so.1 (GLX) itself at run time to make the
# OpenGL context, and libgl1 brings it with Mesa's drivers behind it; the program opens GTK 3
# (libgtk-3.so.0) itself at its first dialog.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libgtk-3-0")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The build keeps its debugging information (RelWithDebInfo); the package does not.
set(CPACK_STRIP_FILES ON)
# Lintian, on what this leaves, has only notes (no errors, no warnings): the stripped binary keeps
# its .comment section (compiler versions, harmless); the two fonts are packed with the program
# under the names it loads rather than taken from font packages (a link into a font package would
# break whenever that package renames or drops its file); the skin
# folder's skin.txt, the skin's layout data, reads to lintian like documentation.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# One package holding the program and the Debian documentation.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified debian)
include(CPack)
