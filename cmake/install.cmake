# `cmake --install`: both desktop programs, the shipped levels, the icon drawn
# from the game's own art and a desktop entry, under the usual prefix layout.
# An installed game started outside a folder holding maps.dat finds the
# levels at ${datadir}/zentravok, found from its own place (bin/../share).
include(GNUInstallDirs)

if(NOT ZV_BUILD_DESKTOP OR NOT TARGET game)
  return()
endif()

set(zv_data_dir ${CMAKE_INSTALL_DATADIR}/zentravok)
file(RELATIVE_PATH zv_data_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/zentravok)
target_compile_definitions(zv_backend_sdl PRIVATE ZV_INSTALLED_DATA_FROM_BIN="${zv_data_from_bin}")

install(TARGETS game RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET editor)
  install(TARGETS editor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET zv_maps)
  install(FILES ${PROJECT_BINARY_DIR}/maps.dat DESTINATION ${zv_data_dir})
endif()

if(TARGET zv-assets)
  add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/zentravok.png
    COMMAND zv-assets icon -o ${PROJECT_BINARY_DIR}/zentravok.png
    DEPENDS zv-assets
    COMMENT "Drawing the icon from the image table"
    VERBATIM)
  add_custom_target(zv_icon ALL DEPENDS ${PROJECT_BINARY_DIR}/zentravok.png)
  install(FILES ${PROJECT_BINARY_DIR}/zentravok.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)
endif()

# The entry names the game by its full path under the prefix given at install
# time (cmake --install --prefix), so it starts whatever PATH holds.
install(CODE "
  set(ZV_INSTALLED_GAME \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/game\")
  configure_file(\"${CMAKE_CURRENT_LIST_DIR}/zentravok.desktop.in\"
                 \"${PROJECT_BINARY_DIR}/install-entry/zentravok.desktop\" @ONLY)
")
install(FILES ${PROJECT_BINARY_DIR}/install-entry/zentravok.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
