# cmake --build build --target package: the Debian package
# pexo-oxep_<version>_amd64.deb, made by CPack from the install rules of
# install.cmake. It holds the components "game" and "debian": the program
# folder /usr/lib/pexo-oxep without the updater (the package manager updates
# a packaged copy), the command /usr/games/pexo-oxep, a desktop file naming
# that command, the icons, the AppStream metadata, the manual page, and the
# copyright file and changelog Debian asks for. tests/package/check.sh builds
# and checks it.
set(PEXO_DEBIAN_DIR ${CMAKE_BINARY_DIR}/debian)
set(PEXO_APPSTREAM_ID sk.pexo_oxep.pexo_oxep)
find_program(PEXO_GZIP gzip REQUIRED)

# Compressed as Debian wants them: best compression, no name or time stamp.
set(PEXO_DEBIAN_ZIPPED)
foreach(pair "docs/pexo-oxep.6:pexo-oxep.6" "assets/debian/changelog:changelog")
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 name)
  add_custom_command(
    OUTPUT ${PEXO_DEBIAN_DIR}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${source} ${PEXO_DEBIAN_DIR}/${name}
    COMMAND ${PEXO_GZIP} -9nf ${PEXO_DEBIAN_DIR}/${name}
    DEPENDS ${PROJECT_SOURCE_DIR}/${source}
    VERBATIM)
  list(APPEND PEXO_DEBIAN_ZIPPED ${PEXO_DEBIAN_DIR}/${name}.gz)
endforeach()
add_custom_target(pexo_debian_files ALL DEPENDS ${PEXO_DEBIAN_ZIPPED})

# Under /usr the desktop file names the command, which is on the PATH.
set(PEXO_EXEC pexo-oxep)
configure_file(${PROJECT_SOURCE_DIR}/assets/desktop/pexo-oxep.desktop.in ${PEXO_DEBIAN_DIR}/pexo-oxep.desktop @ONLY)

install(CODE [[
  file(MAKE_DIRECTORY "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/games")
  file(CREATE_LINK ../lib/pexo-oxep/pexo_oxep "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/games/pexo-oxep" SYMBOLIC)
  message(STATUS "Installing: $ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/games/pexo-oxep")
]] COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${PEXO_DEBIAN_DIR}/pexo-oxep.desktop DESTINATION share/applications
        COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/assets/desktop/${PEXO_APPSTREAM_ID}.metainfo.xml DESTINATION share/metainfo
        COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${PEXO_DEBIAN_DIR}/pexo-oxep.6.gz DESTINATION share/man/man6
        COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/assets/debian/copyright ${PEXO_DEBIAN_DIR}/changelog.gz
        DESTINATION share/doc/pexo-oxep COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pexo-oxep)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "PEXO - OXEP developers")
set(CPACK_PACKAGE_CONTACT "PEXO - OXEP developers <podpora@pexo-oxep.sk>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "number puzzle: a 5x5 Latin square from the sums of its cages")
set(CPACK_PACKAGE_DESCRIPTION
  "Each puzzle is a 5x5 Latin square of the digits 1 to 5 that the player has
not seen before. A few cells are revealed, and the sums of groups of cells
(cages) and, in some game types, of the diagonals are printed around the
board; the player fills in the rest while a clock runs. Twelve game types and
several difficulty levels, hints that explain themselves, pencil marks, undo,
saved games and a list of solved puzzles. The interface speaks Slovak,
Czech, English, German, Hungarian, Polish and Ukrainian.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# One package of the game's components: no updater, no bin/pexo-oxep.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL game debian)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.pexo-oxep.sk/pexo-oxep)
# Depends is worked out by dpkg-shlibdeps from the libraries the executable
# and libhelp.so link; nothing links libhelp.so itself (the game loads it with
# dlopen), so no private folder needs searching.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows need Qt's X11 platform plugin, which libqt6gui6 only recommends.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
# Recommended: the fonts that stand in for Tahoma, Qt's own texts (the
# standard buttons) in the game's languages, and xdg-utils, which hands an
# error report to the mail client. The engine also opens libcurl, libzip and
# libsodium by their sonames, only for the update check, which the package
# manager does for a packaged copy, so dpkg-shlibdeps sees none of them: the
# packages that hold those sonames here are recommended too.
get_target_property(PEXO_ENGINE_DEFINITIONS pexo_engine COMPILE_DEFINITIONS)
set(PEXO_RECOMMENDED fonts-dejavu-core fonts-dejavu-extra qt6-translations-l10n xdg-utils)
foreach(definition IN LISTS PEXO_ENGINE_DEFINITIONS)
  if(definition MATCHES "^PEXO_[A-Z]+_SONAME=\"(.+)\"$")
    execute_process(COMMAND dpkg-query -S "*/${CMAKE_MATCH_1}"
                    OUTPUT_VARIABLE owners RESULT_VARIABLE failed ERROR_QUIET)
    if(NOT failed AND owners MATCHES "^([^:, ]+)")
      list(APPEND PEXO_RECOMMENDED ${CMAKE_MATCH_1})
    endif()
  endif()
endforeach()
list(REMOVE_DUPLICATES PEXO_RECOMMENDED)
list(JOIN PEXO_RECOMMENDED ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
