# Read by cpack once for each package it makes.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/compress_manual_pages.cmake
                              ${CMAKE_CURRENT_LIST_DIR}/debian_doc_directory.cmake
                              ${CMAKE_CURRENT_LIST_DIR}/strip_debian_binaries.cmake)
endif()
