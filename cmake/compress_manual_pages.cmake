# Run by cpack on the staged tree of the Debian package: every manual page
# compressed as Debian wants it, with no name or time in the gzip header so
# that the package is the same from build to build.
file(GLOB_RECURSE pages "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/man/man[1-9]/*.[1-9]")
foreach(page IN LISTS pages)
  execute_process(COMMAND gzip -9n "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
