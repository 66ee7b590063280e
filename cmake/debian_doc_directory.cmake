# Run by cpack on the staged tree of the Debian package: the documentation
# directory gets the copyright file and the compressed changelog that Debian
# wants there, made at configure time (debian_doc_files.cmake). The
# copyright file carries the licence's text, so LICENSE itself goes.
file(GLOB licenses "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/doc/${CPACK_PACKAGE_NAME}/LICENSE")
list(LENGTH licenses count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "no single LICENSE in the staged documentation directory: ${licenses}")
endif()
get_filename_component(doc_directory "${licenses}" DIRECTORY)
file(REMOVE "${licenses}")
file(COPY "${CPACK_QUILLMAR_DEBIAN_DOC_FILES}/copyright" "${CPACK_QUILLMAR_DEBIAN_DOC_FILES}/changelog"
     DESTINATION "${doc_directory}")
# Compressed as Debian wants it, with no name or time in the gzip header.
execute_process(COMMAND gzip -9n "${doc_directory}/changelog" COMMAND_ERROR_IS_FATAL ANY)
