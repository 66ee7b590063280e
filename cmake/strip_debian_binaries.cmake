# Run by cpack on the staged tree of the Debian package, after the plain
# strip that every package gets: the programs also lose the compiler's notes
# (.comment, .note), as Debian's own packaging tools strip them.
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/*")
foreach(program IN LISTS programs)
  execute_process(COMMAND "${CPACK_QUILLMAR_STRIP}" --remove-section=.comment --remove-section=.note "${program}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
