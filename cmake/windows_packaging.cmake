# `cpack` in the Windows build directory: quillmar-<version>-win64.zip, a
# folder that holds quillmar.exe, its licence, the README and the manual page
# as HTML.
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME quillmar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-win64)
set(CPACK_STRIP_FILES ON)

# Windows opens a file by its extension.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)

include(CPack)
