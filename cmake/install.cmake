# cmake --install build --prefix P: a self-contained program folder
# P/lib/pexo-oxep (the executable, the help library, the updater and the DEF,
# INI and HLP folders; the program makes its data folders beside them), a
# command P/bin/pexo-oxep, and the desktop file and icons under P/share so a
# desktop's menu lists the game.
set(PEXO_INSTALL_DIR lib/pexo-oxep)
install(TARGETS pexo_oxep pexo_updater RUNTIME DESTINATION ${PEXO_INSTALL_DIR})
install(TARGETS pexo_help LIBRARY DESTINATION ${PEXO_INSTALL_DIR})
foreach(folder DEF INI HLP)
  install(DIRECTORY ${PEXO_PROGRAM_DIR}/${folder} DESTINATION ${PEXO_INSTALL_DIR})
endforeach()
install(CODE [[
  file(MAKE_DIRECTORY "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
  file(CREATE_LINK ../lib/pexo-oxep/pexo_oxep "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/pexo-oxep" SYMBOLIC)
  message(STATUS "Installing: $ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/pexo-oxep")
]])
# The desktop file names the program by its installed path.
install(CODE "set(PEXO_DESKTOP_SOURCE \"${PROJECT_SOURCE_DIR}/assets/desktop/pexo-oxep.desktop.in\")")
install(CODE [[
  set(PEXO_EXEC "${CMAKE_INSTALL_PREFIX}/lib/pexo-oxep/pexo_oxep")
  configure_file("${PEXO_DESKTOP_SOURCE}" "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/pexo-oxep.desktop" @ONLY)
  message(STATUS "Installing: $ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/pexo-oxep.desktop")
]])
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/art/icon-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME pexo-oxep.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/assets/art/icon.svg DESTINATION share/icons/hicolor/scalable/apps
        RENAME pexo-oxep.svg)
