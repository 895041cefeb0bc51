# Install rules: the library, its public and platform headers, a CMake
# package (find_package(kqdql CONFIG)), a pkg-config file and the licence.
include(CMakePackageConfigHelpers)

set(KQDQL_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/kqdql")

install(
  TARGETS kqdql
  EXPORT kqdqlTargets
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT Runtime NAMELINK_COMPONENT Development
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT Development
  RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT Runtime)

install(
  FILES ${KQDQL_PUBLIC_HEADERS} "${KQDQL_VERSION_HEADER}"
  DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/kqdql"
  COMPONENT Development)

install(
  FILES LICENSE README.md CHANGELOG.md
  DESTINATION "${CMAKE_INSTALL_DOCDIR}"
  COMPONENT Runtime)

install(
  EXPORT kqdqlTargets
  NAMESPACE kqdql::
  DESTINATION "${KQDQL_CMAKE_DIR}"
  COMPONENT Development)

# A static libkqdql leaves expat for its host to link.
if(KQDQL_LIBRARY_TYPE STREQUAL "STATIC")
  set(KQDQL_STATIC ON)
  set(KQDQL_PC_REQUIRES_PRIVATE "Requires.private: expat")
else()
  set(KQDQL_STATIC OFF)
  set(KQDQL_PC_REQUIRES_PRIVATE "")
endif()

configure_package_config_file(cmake/kqdqlConfig.cmake.in "${PROJECT_BINARY_DIR}/kqdqlConfig.cmake"
                              INSTALL_DESTINATION "${KQDQL_CMAKE_DIR}")
write_basic_package_version_file("${PROJECT_BINARY_DIR}/kqdqlConfigVersion.cmake"
                                 COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/kqdqlConfig.cmake"
              "${PROJECT_BINARY_DIR}/kqdqlConfigVersion.cmake"
        DESTINATION "${KQDQL_CMAKE_DIR}"
        COMPONENT Development)

# The .pc file finds its prefix from its own place, so the installed tree
# can be moved (or installed with --prefix) and still be found.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(KQDQL_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH pc_to_prefix "/root/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/root")
  string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
  set(KQDQL_PC_PREFIX "\${pcfiledir}/${pc_to_prefix}")
endif()
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(KQDQL_PC_${dir} "${CMAKE_INSTALL_${dir}}")
  else()
    set(KQDQL_PC_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
configure_file(cmake/kqdql.pc.in "${PROJECT_BINARY_DIR}/kqdql.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/kqdql.pc"
        DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig"
        COMPONENT Development)
