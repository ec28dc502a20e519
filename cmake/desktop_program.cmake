# What a desktop expects of an installed program: the binary, its menu entry (with the types of
# files it opens), its icons in the hicolor theme (drawn by the folder's icons/draw_icon.py and
# checked in beside it), the software catalogue's entry and the manual page. Called from the
# program's folder, which holds them under the program's name:
#   NAME.desktop, icons/hicolor/SIZExSIZE/apps/NAME.png, icons/hicolor/scalable/apps/NAME.svg,
#   org.example.NAME.metainfo.xml; and docs/man/NAME.1
function(install_desktop_program target)
    include(GNUInstallDirs)
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${target}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    foreach(size 16 22 24 32 48 64 128 256)
        install(FILES icons/hicolor/${size}x${size}/apps/${target}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    install(FILES icons/hicolor/scalable/apps/${target}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    install(FILES org.example.${target}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES ${PROJECT_SOURCE_DIR}/docs/man/${target}.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
