# Writes BINARY_DIR/NAME.tar.gz: the files git tracks in SOURCE_DIR, as they
# are in the working tree, and the GENERATED files of BINARY_DIR (paths
# relative to it, separated by "|") under generated/.
#   cmake -DGIT=... -DSOURCE_DIR=... -DBINARY_DIR=... -DNAME=... -DGENERATED=... -P dist.cmake
set(stage_root "${BINARY_DIR}/dist")
set(stage "${stage_root}/${NAME}")
file(REMOVE_RECURSE "${stage_root}")

execute_process(
  COMMAND "${GIT}" -c core.quotePath=false ls-files
  WORKING_DIRECTORY "${SOURCE_DIR}"
  OUTPUT_VARIABLE tracked
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "git ls-files failed in ${SOURCE_DIR}")
endif()
string(REPLACE "\n" ";" tracked "${tracked}")
foreach(file IN LISTS tracked)
  # A tracked file deleted in the working tree is not shipped.
  if(file AND EXISTS "${SOURCE_DIR}/${file}")
    get_filename_component(dir "${stage}/${file}" DIRECTORY)
    file(MAKE_DIRECTORY "${dir}")
    file(COPY_FILE "${SOURCE_DIR}/${file}" "${stage}/${file}")
  endif()
endforeach()

# The generated files name the build's own paths in their #line
# directives; the archive gets them relative instead.
string(REPLACE "|" ";" GENERATED "${GENERATED}")
foreach(file IN LISTS GENERATED)
  if(NOT EXISTS "${BINARY_DIR}/${file}")
    message(FATAL_ERROR "${BINARY_DIR}/${file} has not been generated")
  endif()
  file(READ "${BINARY_DIR}/${file}" text)
  string(REPLACE "${BINARY_DIR}/" "" text "${text}")
  string(REPLACE "${SOURCE_DIR}/" "" text "${text}")
  file(WRITE "${stage}/generated/${file}" "${text}")
endforeach()

execute_process(
  COMMAND "${CMAKE_COMMAND}" -E tar czf "${BINARY_DIR}/${NAME}.tar.gz" --format=gnutar "${NAME}"
  WORKING_DIRECTORY "${stage_root}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "could not write ${BINARY_DIR}/${NAME}.tar.gz")
endif()
file(REMOVE_RECURSE "${stage_root}")
message(STATUS "Wrote ${BINARY_DIR}/${NAME}.tar.gz")
