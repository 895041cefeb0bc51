# The dist target writes kqdql-<version>.tar.gz into the build directory:
# the files git tracks plus every source flex and bison generate under
# generated/, so that the archive builds without flex and bison whatever
# it is configured to build. It needs a git checkout; an archive's own
# build has no dist target.
find_package(Git QUIET)
if(NOT GIT_FOUND OR NOT EXISTS "${PROJECT_SOURCE_DIR}/.git" OR NOT TARGET kqdql_parse_generated)
  return()
endif()
set(KQDQL_DIST_NAME "kqdql-${PROJECT_VERSION}")
# The generated sources are those of the library that lie in the build
# tree, and those generated for the other parts whether they are built or
# not (the benchmarks' tokenizer).
get_target_property(kqdql_sources kqdql_objects SOURCES)
get_property(kqdql_other_generated GLOBAL PROPERTY KQDQL_DIST_GENERATED)
list(APPEND kqdql_sources ${kqdql_other_generated})
list(REMOVE_DUPLICATES kqdql_sources)
set(kqdql_generated "")
foreach(source IN LISTS kqdql_sources)
  string(FIND "${source}" "${PROJECT_BINARY_DIR}/" at)
  if(at EQUAL 0)
    file(RELATIVE_PATH relative "${PROJECT_BINARY_DIR}" "${source}")
    list(APPEND kqdql_generated "${relative}")
  endif()
endforeach()
# One argument on the command line: the list travels with "|" between items.
list(JOIN kqdql_generated "|" kqdql_generated)
add_custom_target(
  dist
  COMMAND
    "${CMAKE_COMMAND}" "-DGIT=${GIT_EXECUTABLE}" "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}"
    "-DBINARY_DIR=${PROJECT_BINARY_DIR}" "-DNAME=${KQDQL_DIST_NAME}"
    "-DGENERATED=${kqdql_generated}"
    -P "${PROJECT_SOURCE_DIR}/cmake/dist.cmake"
  BYPRODUCTS "${PROJECT_BINARY_DIR}/${KQDQL_DIST_NAME}.tar.gz"
  COMMENT "Writing ${KQDQL_DIST_NAME}.tar.gz"
  VERBATIM)
add_dependencies(dist kqdql_parse_generated kqdql_bench_generated)
