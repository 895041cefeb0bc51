# The public headers: every header of include/, the platform headers they
# rest on, and the generated kqdql/version.h. Hosts include them either as
# <KQDataQueryLanguage.h> or as <kqdql/KQDataQueryLanguage.h>; the build
# tree offers the second form through forwarding headers in
# KQDQL_GENERATED_INCLUDE_DIR/kqdql, the installed package by putting them
# all in include/kqdql.
file(GLOB KQDQL_PUBLIC_HEADERS CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/include/*.h")
list(
  APPEND
  KQDQL_PUBLIC_HEADERS
  "${PROJECT_SOURCE_DIR}/platform/KQExport.h"
  "${PROJECT_SOURCE_DIR}/platform/KQException.h"
  "${PROJECT_SOURCE_DIR}/platform/kq_utf8string.h"
  "${PROJECT_SOURCE_DIR}/platform/ucs2string.h")

set(KQDQL_GENERATED_INCLUDE_DIR "${PROJECT_BINARY_DIR}/include")
configure_file("${PROJECT_SOURCE_DIR}/cmake/version.h.in"
               "${KQDQL_GENERATED_INCLUDE_DIR}/kqdql/version.h" @ONLY)
set(KQDQL_VERSION_HEADER "${KQDQL_GENERATED_INCLUDE_DIR}/kqdql/version.h")

foreach(header IN LISTS KQDQL_PUBLIC_HEADERS)
  get_filename_component(name "${header}" NAME)
  set(forward "${KQDQL_GENERATED_INCLUDE_DIR}/kqdql/${name}")
  file(
    CONFIGURE
    OUTPUT "${forward}"
    CONTENT "// Generated: the build tree's <kqdql/${name}>.\n#include \"${header}\"\n")
endforeach()
