# Fails when the shared library exports a symbol that is not part of its
# interface: the two main classes with their nested classes, the platform
# string classes, KQException and kqdqlVersion().
# Variables: LIBRARY (path of the shared library), NM.
execute_process(COMMAND "${NM}" -D --defined-only -C "${LIBRARY}" OUTPUT_VARIABLE symbols
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REPLACE "\n" ";" lines "${symbols}")
set(allowed
    "^(typeinfo|typeinfo name|vtable) for (KQDataQueryLanguage|KQStoredProcedure|kq_utf8string|ucs2string|KQException)"
    "^(KQDataQueryLanguage|KQStoredProcedure|kq_utf8string|ucs2string|KQException)::"
    "^operator<<\\(std::(__1::)?(basic_)?ostream.*kq_utf8string const&\\)"
    "^kqdqlVersion\\(\\)$")
set(unexpected "")
foreach(line IN LISTS lines)
  # "address type name"; only code and data symbols of our own count.
  if(NOT line MATCHES "^[0-9a-f]+ [TDBRVWu] (.+)$")
    continue()
  endif()
  set(name "${CMAKE_MATCH_1}")
  if(name MATCHES "^_(init|fini)$" OR name MATCHES "^(_edata|_end|__bss_start)$")
    continue()
  endif()
  set(ok FALSE)
  foreach(pattern IN LISTS allowed)
    if(name MATCHES "${pattern}")
      set(ok TRUE)
    endif()
  endforeach()
  if(NOT ok)
    string(APPEND unexpected "  ${name}\n")
  endif()
endforeach()
if(unexpected)
  message(FATAL_ERROR "symbols exported that are not part of the interface:\n${unexpected}")
endif()

# The free functions of the interface must be there.
foreach(required "kqdqlVersion()")
  string(FIND "${symbols}" " ${required}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the interface lacks ${required}")
  endif()
endforeach()
