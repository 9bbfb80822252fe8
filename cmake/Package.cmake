# A Debian package of what cmake/Install.cmake places (scripts/package.sh builds it).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvane-viewer)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Orvane Viewer developers <orvane-viewer@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer and extractor for the data files of the game Orvane")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Shows the game's archives as one tree, shows its texts, textures and images, plays its\n"
    "sounds, hands its videos to the desktop, and saves entries as BMP, WAV or raw files.\n"
    "Finds the game in its settings, in Wine prefixes, on a game CD or in the current folder.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# Library dependencies come from the binaries; plugins that Qt loads at run time do not show
# there: the SVG icon engine draws the tree and player icons.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
# Sound goes to PulseAudio's protocol, which PipeWire serves too; videos open through xdg-open;
# orvane-mount is unmounted with fusermount3.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pipewire-pulse | pulseaudio, xdg-utils, shared-mime-info, fuse3")
include(CPack)
