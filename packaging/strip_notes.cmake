# Run by CPack on its staging folder before it makes the package: CPack
# strips the program of its symbols but leaves the compiler's .comment and
# the bare .note section, which Debian's own packaging also removes.
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*")
foreach(program ${programs})
  execute_process(COMMAND ${CPACK_TESSARO_STRIP} --remove-section=.comment --remove-section=.note ${program}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${CPACK_TESSARO_STRIP} ${program} failed: ${status}")
  endif()
endforeach()
