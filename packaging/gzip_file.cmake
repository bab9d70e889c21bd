# cmake -DIN=FILE -DOUT=FILE.gz -P gzip_file.cmake: FILE compressed as Debian
# wants its manual pages and changelogs, at the highest level and without
# the name and time of the file, so that the same file gives the same bytes.
execute_process(COMMAND gzip -9 -n -c ${IN} OUTPUT_FILE ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUT})
  message(FATAL_ERROR "gzip ${IN} failed: ${status}")
endif()
