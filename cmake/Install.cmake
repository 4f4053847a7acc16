# What a desk needs, installed by `cmake --install build` (or the Debian
# package that scripts/package makes): the program, the text collation for
# the sqlite3 shell, and the scripts that keep a store (backup, restore,
# dbshell, pg-setup, sqlite-to-pg) beside it. No compiler, no test tool.
include(GNUInstallDirs)
# Installing builds what it installs, not the tests and benchmarks.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(VQ_LIBDIR lib/vqstore)
install(TARGETS vqstore RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The scripts find the extension beside their own folder.
install(TARGETS vqtext LIBRARY DESTINATION ${VQ_LIBDIR})
install(PROGRAMS
        ${PROJECT_SOURCE_DIR}/scripts/backup
        ${PROJECT_SOURCE_DIR}/scripts/restore
        ${PROJECT_SOURCE_DIR}/scripts/dbshell
        ${PROJECT_SOURCE_DIR}/scripts/pg-setup
        ${PROJECT_SOURCE_DIR}/scripts/pg-citext
        ${PROJECT_SOURCE_DIR}/scripts/sqlite-to-pg
        DESTINATION ${VQ_LIBDIR}/scripts)
install(FILES
        ${PROJECT_SOURCE_DIR}/scripts/folder.sh
        ${PROJECT_SOURCE_DIR}/scripts/pg-text-type.sql
        ${PROJECT_SOURCE_DIR}/scripts/pg-citext.sql
        DESTINATION ${VQ_LIBDIR}/scripts)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package: its dependencies are the run-time libraries the program
# links (found by dpkg-shlibdeps) and what it loads or runs at run time.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vqstore)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "VQ Store maintainers <vqstore@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Stores and pharmacy of a hospital: items, indents, orders, receipts, issues, sales")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, libqt6sql6-psql, libqt6sql6-odbc, sqlite3, python3, fonts-dejavu-core, cups-client, postgresql-client")
include(CPack)
