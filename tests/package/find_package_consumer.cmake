# Installs the built library into a fresh prefix, then configures, builds
# and runs the consumer project against it with find_package(kqdql).
# Variables: BUILD_DIR (the library's build tree), CONFIG (its
# configuration, for multi-config generators), SOURCE_DIR (the consumer
# project), WORK_DIR (scratch), GENERATOR, CXX.
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")
set(config_args "")
if(CONFIG)
  set(config_args --config "${CONFIG}")
endif()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed (${result}): ${ARGN}")
  endif()
endfunction()

run("${CMAKE_COMMAND}" --install "${BUILD_DIR}" ${config_args} --prefix "${prefix}" --component Runtime)
run("${CMAKE_COMMAND}" --install "${BUILD_DIR}" ${config_args} --prefix "${prefix}" --component Development)
# The consumer always builds as one Release configuration with a
# single-config generator, so its program has one known place.
if(GENERATOR MATCHES "Multi-Config")
  set(GENERATOR Ninja)
endif()
run("${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${WORK_DIR}/build" -G "${GENERATOR}"
    "-DCMAKE_PREFIX_PATH=${prefix}" "-DCMAKE_CXX_COMPILER=${CXX}" -DCMAKE_BUILD_TYPE=Release)
run("${CMAKE_COMMAND}" --build "${WORK_DIR}/build")
run("${WORK_DIR}/build/consumer")
