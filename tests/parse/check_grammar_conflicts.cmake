# Runs bison on the query grammar and fails unless it reports exactly the
# conflicts the grammar is designed with: 18 shift/reduce and 58
# reduce/reduce, all resolved by bison's default choices.
#
#   cmake -DBISON_EXECUTABLE=... -DGRAMMAR=... -DWORK_DIR=... -P check_grammar_conflicts.cmake
execute_process(
  COMMAND "${BISON_EXECUTABLE}" -Wconflicts-sr -Wconflicts-rr -o
          "${WORK_DIR}/conflict_check.tab.c" "${GRAMMAR}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE messages)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "bison failed (${result}):\n${messages}")
endif()
message(STATUS "${messages}")
if(NOT messages MATCHES "warning: 18 shift/reduce conflicts")
  message(FATAL_ERROR "expected 18 shift/reduce conflicts:\n${messages}")
endif()
if(NOT messages MATCHES "warning: 58 reduce/reduce conflicts")
  message(FATAL_ERROR "expected 58 reduce/reduce conflicts:\n${messages}")
endif()
