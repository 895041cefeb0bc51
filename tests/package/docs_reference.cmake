# The API reference is complete: Doxygen with the build's Doxyfile and
# warnings as errors passes on the public headers (front page and example
# included), and fails once a public member is left undocumented.
#   cmake -DDOXYGEN=... -DDOXYFILE=... -DWORK_DIR=... -P docs_reference.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(READ "${DOXYFILE}" config)
string(APPEND config "\nOUTPUT_DIRECTORY = \"${WORK_DIR}/out\"\nWARN_AS_ERROR = FAIL_ON_WARNINGS\n")

function(run_doxygen name extra expect_success)
  file(WRITE "${WORK_DIR}/${name}.Doxyfile" "${config}${extra}")
  execute_process(
    COMMAND "${DOXYGEN}" "${WORK_DIR}/${name}.Doxyfile"
    WORKING_DIRECTORY "${WORK_DIR}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  if(expect_success AND NOT result EQUAL 0)
    message(FATAL_ERROR "the API reference has warnings:\n${output}")
  endif()
  if(NOT expect_success AND (result EQUAL 0 OR NOT output MATCHES "left_undocumented"))
    message(FATAL_ERROR "an undocumented public member did not fail the API reference:\n${output}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

run_doxygen(clean "" TRUE)
if(NOT EXISTS "${WORK_DIR}/out/html/search/search.js")
  message(FATAL_ERROR "the API reference has no search")
endif()
file(READ "${WORK_DIR}/out/html/index.html" front)
if(NOT front MATCHES "readStoredProcedureQuery")
  message(FATAL_ERROR "the front page does not show examples/host.cpp")
endif()

file(WRITE "${WORK_DIR}/Undocumented.h"
     "/// @file Undocumented.h\n/// A header for this test.\n\n"
     "/// A class whose one member is not documented.\n"
     "class Undocumented {\n public:\n  int left_undocumented;\n};\n")
run_doxygen(undocumented "INPUT += \"${WORK_DIR}/Undocumented.h\"\n" FALSE)
