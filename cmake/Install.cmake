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
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/cmake/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
set(VQ_MAINTAINER "VQ Store maintainers <vqstore@example.org>")
install(CODE "set(VQ_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")
set(VQ_BINARY_DIR \"${PROJECT_BINARY_DIR}\")
set(VQ_PROGRAM_VERSION \"${PROJECT_VERSION}\")
set(VQ_MAINTAINER \"${VQ_MAINTAINER}\")
set(VQ_DOC_DIR \"${CMAKE_INSTALL_DOCDIR}\")
include(\"${PROJECT_SOURCE_DIR}/cmake/PackageDocs.cmake\")")

# The Debian package: its dependencies are the run-time libraries the program
# links (found by dpkg-shlibdeps) and what it loads or runs at run time.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vqstore)
# The version grows with every release: cpack numbers it when it runs.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CPackProject.cmake)
set(CPACK_VQ_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_VQ_PROGRAM_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VQ_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "stores and pharmacy of a hospital")
# A paragraph under the synopsis, in lines of the width Debian shows.
set(CPACK_PACKAGE_DESCRIPTION
    "VQ Store keeps the stores and the pharmacy of a hospital: the item master,
indents, purchase orders, goods receipts and their approval, issues and
transfers between stores, patient issues, cash sales, the accounts these
documents post, and their prints and reports, with stock held by batch and
expiry date. A store lives in an SQLite database on one machine or on a
PostgreSQL server shared by the desks of several machines. The package holds
the program with its menu entry, the text collation of the sqlite3 shell and
the scripts that back up, restore and move a store.")
# The binaries as Debian ships them: without their symbol tables.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, libqt6sql6-psql, libqt6sql6-odbc, sqlite3, python3, fonts-dejavu-core, cups-client, postgresql-client")
include(CPack)
