# In the default build: builds build/wasm with the wasm preset (configured
# once, then kept up to date by its own build) as part of this build, and
# tests the package and the playground there. Without emscripten the tests
# are registered as skipped, with the reason.
find_program(KQDQL_EMCC NAMES emcc)
if(NOT KQDQL_EMCC)
  set(reason "emscripten not found (apt-get install emscripten; then cmake --workflow --preset wasm)")
  kqdql_add_skipped_test(wasm.package "${reason}")
  kqdql_add_skipped_test(wasm.playground "${reason}")
  return()
endif()

set(kqdql_wasm_tree "${PROJECT_SOURCE_DIR}/build/wasm")
add_custom_target(
  kqdql_wasm_package ALL
  COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}" "-DTREE=${kqdql_wasm_tree}" -P
          "${CMAKE_CURRENT_SOURCE_DIR}/build_tree.cmake"
  COMMENT "Building the JavaScript package in ${kqdql_wasm_tree} (the wasm preset)"
  USES_TERMINAL VERBATIM)
kqdql_add_wasm_tests("${kqdql_wasm_tree}/package" "${kqdql_wasm_tree}/playground")
