# The docs target: the API reference of the public headers, as HTML under
# <build>/docs/html, made by Doxygen. With KQDQL_WARNINGS_AS_ERRORS an
# undocumented public member fails it.
find_package(Doxygen QUIET)
if(NOT DOXYGEN_FOUND)
  message(STATUS "Doxygen not found: no docs target")
  return()
endif()
if(KQDQL_WARNINGS_AS_ERRORS)
  set(KQDQL_DOXYGEN_WARN_AS_ERROR FAIL_ON_WARNINGS)
else()
  set(KQDQL_DOXYGEN_WARN_AS_ERROR NO)
endif()
# The input is the include directory, whatever headers it holds, and the
# platform headers that are installed with them.
set(KQDQL_DOXYGEN_INPUT "\"${PROJECT_SOURCE_DIR}/include\"")
foreach(header IN LISTS KQDQL_PUBLIC_HEADERS KQDQL_VERSION_HEADER)
  if(NOT header MATCHES "/include/[^/]+$")
    string(APPEND KQDQL_DOXYGEN_INPUT " \"${header}\"")
  endif()
endforeach()
configure_file("${PROJECT_SOURCE_DIR}/docs/Doxyfile.in" "${PROJECT_BINARY_DIR}/docs/Doxyfile" @ONLY)
add_custom_target(
  docs
  COMMAND Doxygen::doxygen "${PROJECT_BINARY_DIR}/docs/Doxyfile"
  WORKING_DIRECTORY "${PROJECT_BINARY_DIR}/docs"
  COMMENT "Writing the API reference to ${PROJECT_BINARY_DIR}/docs/html"
  VERBATIM)
