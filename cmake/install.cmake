# cmake --install build --prefix P: a self-contained program folder
# P/lib/pexo-oxep (the executable, the help library, the updater and the DEF,
# INI and HLP folders; the program makes its data folders beside them), a
# command P/bin/pexo-oxep, and the desktop file and icons under P/share so a
# desktop's menu lists the game.
#
# The rules fall into components, so that the Debian package (package.cmake)
# can take the game without the rest: "game" (the program folder without the
# updater, and the icons), "updater" (pexo_updater), "local" (the command and
# the desktop file of a prefix of one's own). A plain install installs all
# three; the package's own files are in "debian", installed only when asked
# for by name.
set(PEXO_INSTALL_DIR lib/pexo-oxep)
install(TARGETS pexo_oxep RUNTIME DESTINATION ${PEXO_INSTALL_DIR} COMPONENT game)
install(TARGETS pexo_updater RUNTIME DESTINATION ${PEXO_INSTALL_DIR} COMPONENT updater)
# The help library is loaded with dlopen, which needs no execute bit.
install(TARGETS pexo_help LIBRARY DESTINATION ${PEXO_INSTALL_DIR} COMPONENT game
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
foreach(folder DEF INI HLP)
  install(DIRECTORY ${PEXO_PROGRAM_DIR}/${folder} DESTINATION ${PEXO_INSTALL_DIR} COMPONENT game)
endforeach()
install(CODE [[
  file(MAKE_DIRECTORY "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
  file(CREATE_LINK ../lib/pexo-oxep/pexo_oxep "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/pexo-oxep" SYMBOLIC)
  message(STATUS "Installing: $ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/pexo-oxep")
]] COMPONENT local)
# The desktop file names the program by its installed path.
install(CODE "set(PEXO_DESKTOP_SOURCE \"${PROJECT_SOURCE_DIR}/assets/desktop/pexo-oxep.desktop.in\")"
        COMPONENT local)
install(CODE [[
  set(PEXO_EXEC "${CMAKE_INSTALL_PREFIX}/lib/pexo-oxep/pexo_oxep")
  configure_file("${PEXO_DESKTOP_SOURCE}" "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/pexo-oxep.desktop" @ONLY)
  message(STATUS "Installing: $ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/pexo-oxep.desktop")
]] COMPONENT local)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/art/icon-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME pexo-oxep.png COMPONENT game)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/assets/art/icon.svg DESTINATION share/icons/hicolor/scalable/apps
        RENAME pexo-oxep.svg COMPONENT game)
