# `cpack` in the build directory: a Debian package and a .tar.gz of the
# installed tree, both at the project's version. Both carry the licence; the
# Debian package has it in its copyright file, beside its changelog.
include(${CMAKE_CURRENT_LIST_DIR}/debian_doc_files.cmake)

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
set(CPACK_QUILLMAR_STRIP ${CMAKE_STRIP})

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_QUILLMAR_DEBIAN_DOC_FILES ${PROJECT_BINARY_DIR}/debian)
debian_copyright(${PROJECT_SOURCE_DIR}/LICENSE ${CPACK_QUILLMAR_DEBIAN_DOC_FILES}/copyright)
debian_changelog(${PROJECT_SOURCE_DIR}/NEWS.md "${QUILLMAR_MAINTAINER}"
                 ${CPACK_QUILLMAR_DEBIAN_DOC_FILES}/changelog)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/NEWS.md)
# Debian's manual pages and changelog are compressed and its documentation
# directory holds the copyright file; the plain installation keeps the page
# and the licence as they are.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package_per_generator.cmake)

include(CPack)
