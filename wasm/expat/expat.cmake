# expat for the WebAssembly build, made from Debian's source package by
# build.sh beside this file into the build tree, once per tree; the
# find_package(EXPAT) that follows finds it there.
set(KQDQL_WASM_EXPAT_DIR "${PROJECT_BINARY_DIR}/expat")
execute_process(
  COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/build.sh" "${KQDQL_WASM_EXPAT_DIR}" "${CMAKE_TOOLCHAIN_FILE}"
          "${CMAKE_GENERATOR}"
  RESULT_VARIABLE kqdql_expat_result)
if(NOT kqdql_expat_result EQUAL 0)
  message(FATAL_ERROR "expat for WebAssembly could not be built (wasm/expat/build.sh)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${KQDQL_WASM_EXPAT_DIR}/install")
