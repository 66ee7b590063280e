# `cpack` in the build directory: a Debian package and a .tar.gz of the
# installed tree, both at the project's version.
set(QUILLMAR_MAINTAINER "Quillmar developers <quillmar@example.org>"
    CACHE STRING "The maintainer named in the packages")

set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGE_NAME quillmar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${QUILLMAR_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "bulletin board user file to plain-text listing")
# Lines of at most 80 columns, as the Debian control file wants them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Quillmar reads a bulletin board's user file, USER.LST (records of 2089"
  "bytes), and writes USERLIST.TXT, a plain-text listing that holds for every"
  "user record its number, real name, street, city-state and zip code. It"
  "shows its progress on the console and ends a failed run with a precise"
  "report and an exit status that tells the failure.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Debian's manual pages are compressed; the plain installation keeps the page
# as it is.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package_per_generator.cmake)

include(CPack)
