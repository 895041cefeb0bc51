# kqdql_warnings: the warning flags every target of the project builds with.
add_library(kqdql_warnings INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(kqdql_warnings INTERFACE -Wall -Wextra -Wpedantic)
  if(KQDQL_WARNINGS_AS_ERRORS)
    target_compile_options(kqdql_warnings INTERFACE -Werror)
  endif()
endif()
