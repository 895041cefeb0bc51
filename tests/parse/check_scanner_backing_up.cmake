# Runs flex with -b on the query scanner and fails unless flex reports that
# the automaton never backs up, as the scanner's rules for numbers cut
# short in their exponent are written to ensure.
#
#   cmake -DFLEX_EXECUTABLE=... -DSCANNER=... -DWORK_DIR=... -P check_scanner_backing_up.cmake
file(MAKE_DIRECTORY "${WORK_DIR}/backing_up_check")
execute_process(
  COMMAND "${FLEX_EXECUTABLE}" -b --full -o "${WORK_DIR}/backing_up_check/scanner.cpp"
          "${SCANNER}"
  WORKING_DIRECTORY "${WORK_DIR}/backing_up_check"
  RESULT_VARIABLE result
  ERROR_VARIABLE messages)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "flex failed (${result}):\n${messages}")
endif()
file(READ "${WORK_DIR}/backing_up_check/lex.backup" report)
if(NOT report STREQUAL "No backing up.\n")
  message(FATAL_ERROR "the scanner backs up:\n${report}")
endif()
message(STATUS "${report}")
