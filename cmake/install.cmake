# `cmake --install`: both desktop programs, the shipped levels, the icon drawn
# from the game's own art and a desktop entry for each program, under the
# usual prefix layout. The build folder's `game` and `editor` are installed
# as `zentravok` and `zentravok-editor`: a `bin/editor` early in PATH would
# shadow Debian's `editor`, which git and others start. The window class of
# each program is its installed name, as its entry's StartupWMClass says.
# An installed game started outside a folder holding maps.dat finds the
# levels at ${datadir}/zentravok, found from its own place (bin/../share).
include(GNUInstallDirs)

if(NOT ZV_BUILD_DESKTOP OR NOT TARGET game)
  return()
endif()

set(zv_data_dir ${CMAKE_INSTALL_DATADIR}/zentravok)
file(RELATIVE_PATH zv_data_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/zentravok)
target_compile_definitions(zv_backend_sdl PRIVATE ZV_INSTALLED_DATA_FROM_BIN="${zv_data_from_bin}")

install(PROGRAMS $<TARGET_FILE:game> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME zentravok)
if(TARGET editor)
  install(PROGRAMS $<TARGET_FILE:editor> DESTINATION ${CMAKE_INSTALL_BINDIR}
          RENAME zentravok-editor)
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

# Each entry names its program by its full path under the prefix given at
# install time (cmake --install --prefix), so it starts whatever PATH holds.
set(zv_entries zentravok)
if(TARGET editor)
  list(APPEND zv_entries zentravok-editor)
endif()
foreach(entry ${zv_entries})
  install(CODE "
    set(ZV_INSTALLED_COMMAND \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${entry}\")
    configure_file(\"${CMAKE_CURRENT_LIST_DIR}/${entry}.desktop.in\"
                   \"${PROJECT_BINARY_DIR}/install-entry/${entry}.desktop\" @ONLY)
  ")
  install(FILES ${PROJECT_BINARY_DIR}/install-entry/${entry}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endforeach()
