# What `cmake --install` places: the programs, the desktop entry and its icon in the hicolor
# theme, the video types for the desktop's type database, and the readme.
include(GNUInstallDirs)

install(TARGETS orvane-viewer orvane-tool orvane-mkdemo orvane-mount RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(ORVANE_RESOURCES ${CMAKE_SOURCE_DIR}/resources)
install(FILES ${ORVANE_RESOURCES}/desktop/orvane-viewer.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ORVANE_RESOURCES}/icons/app/orvane-viewer.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${ORVANE_RESOURCES}/icons/app/orvane-viewer-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME orvane-viewer.png)
endforeach()
install(FILES ${ORVANE_MIME_XML} DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${ORVANE_RESOURCES}/readme.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orvane-viewer)
