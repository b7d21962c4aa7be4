# `cpack -G DEB` in the build folder builds orbelconf_<version>_<arch>.deb:
# the three programs, the menu entry, the icons, the AppStream file and the
# copyright file (Debian's machine-readable format).
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orbelconf)
set(CPACK_PACKAGE_NAME orbelconf)
set(CPACK_PACKAGE_VENDOR "Orbel")
set(CPACK_PACKAGE_CONTACT "Orbel service <service@orbel.ru>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configurator for the Orbel GNSS/GSM vehicle tracking terminal")
set(CPACK_PACKAGE_DESCRIPTION
  "Identify the terminal, read, edit and write its configuration, keep every configuration read, download and chart its event log, watch live telemetry, update its firmware and scan its CAN bus. Also the command-line tool orbelconf-cli and the simulated terminal orbelconf-sim.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://orbel.ru/orbelconf")
# The Debian 12 runtime packages of the libraries the programs link.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libc6, libstdc++6, libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6network6 (>= 6.4), libqt6printsupport6 (>= 6.4), libqt6sql6 (>= 6.4), libqt6sql6-sqlite (>= 6.4), libsqlite3-0, libqt6serialport6 (>= 6.4), libqt6svg6 (>= 6.4), qt6-qpa-plugins (>= 6.4), libqcustomplot2.1-qt6, libqt6keychain1")
# Qt's own dialogs (file choosers, message box buttons) speak Russian only with these.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
