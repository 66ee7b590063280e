# Converts the bundled sample in a fresh directory and holds the listing, the
# console stream and the exit status to the ones that come with the sample.
#
#   cmake -DPROGRAM=<command> -DEXAMPLES=<dir> -DWORK=<dir> -P sample_run.cmake
#
# PROGRAM is a list: the program, after the command that runs it where it
# needs one. The run has no controlling terminal, so the stream is 80
# columns wide wherever the tests run.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND setsid -w ${PROGRAM} ${EXAMPLES}/
  WORKING_DIRECTORY ${WORK}
  INPUT_FILE /dev/null
  OUTPUT_FILE ${WORK}/console.out
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the sample's conversion ended with ${status}")
endif()
foreach(pair "USERLIST.TXT;USERLIST.TXT" "console.out;console.txt")
  list(GET pair 0 made)
  list(GET pair 1 expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${made} ${EXAMPLES}/${expected}
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${WORK}/${made} differs from ${EXAMPLES}/${expected}")
  endif()
endforeach()
