# Configures TREE with the wasm preset when it has no cache yet, then
# builds it; run with cmake -P from the default build. Usage:
#   cmake -DSOURCE_DIR=... -DTREE=... -P build_tree.cmake
if(NOT EXISTS "${TREE}/CMakeCache.txt")
  execute_process(COMMAND "${CMAKE_COMMAND}" --preset wasm WORKING_DIRECTORY "${SOURCE_DIR}"
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "configuring ${TREE} with the wasm preset failed")
  endif()
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build --preset wasm WORKING_DIRECTORY "${SOURCE_DIR}"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "building ${TREE} with the wasm preset failed")
endif()
