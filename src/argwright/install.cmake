# argwright's install rules: the library and its public headers, the CMake
# package `argwright` (find_package(argwright CONFIG) gives
# argwright::argwright) and a pkg-config file, all in the component
# `argwright`, which the repository packages as libargwright-dev.

include(CMakePackageConfigHelpers)

# The library goes to the multiarch folder (lib/x86_64-linux-gnu on Debian)
# wherever the compiler names one, under /usr as GNUInstallDirs chooses and
# under /usr/local too, where Debian's linker, CMake and pkg-config search it
# as well: a build tree's own prefix is /usr/local while cpack installs it
# under /usr, so a choice made from the prefix would miss the package. A
# CMAKE_INSTALL_LIBDIR given on the command line is kept.
set(argwright_default_libdir ${CMAKE_INSTALL_LIBDIR})
if(CMAKE_LIBRARY_ARCHITECTURE AND CMAKE_INSTALL_LIBDIR STREQUAL "lib")
  set(argwright_default_libdir lib/${CMAKE_LIBRARY_ARCHITECTURE})
endif()
set(ARGWRIGHT_INSTALL_LIBDIR ${argwright_default_libdir} CACHE STRING
  "Where libraries, their CMake packages and pkg-config files install")
set(argwright_package_dir ${ARGWRIGHT_INSTALL_LIBDIR}/cmake/argwright)

install(TARGETS argwright
  EXPORT argwrightTargets
  ARCHIVE DESTINATION ${ARGWRIGHT_INSTALL_LIBDIR} COMPONENT argwright
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT argwright)

# pkg-config, found relative to its own folder so that it holds wherever the
# tree is installed or unpacked.
file(RELATIVE_PATH argwright_pc_to_prefix /prefix/${ARGWRIGHT_INSTALL_LIBDIR}/pkgconfig /prefix)
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/pkgconfig/argwright.pc CONTENT
"prefix=\${pcfiledir}/${argwright_pc_to_prefix}
includedir=\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}
libdir=\${prefix}/${ARGWRIGHT_INSTALL_LIBDIR}

Name: argwright
Description: A command-line engine: grammars declared as constant tables, checked at compile time, parsed into records
Version: ${PROJECT_VERSION}
Cflags: -std=c++23 -I\${includedir}
Libs: -L\${libdir} -largwright
")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/pkgconfig/argwright.pc
  DESTINATION ${ARGWRIGHT_INSTALL_LIBDIR}/pkgconfig COMPONENT argwright)

install(EXPORT argwrightTargets
  NAMESPACE argwright::
  DESTINATION ${argwright_package_dir}
  FILE argwrightTargets.cmake
  COMPONENT argwright)
configure_package_config_file(
  ${CMAKE_CURRENT_SOURCE_DIR}/argwrightConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/argwrightConfig.cmake
  INSTALL_DESTINATION ${argwright_package_dir})
# Before 1.0 a minor version may break what the one before it offered, so a
# request for 0.1 is met by any 0.1.x and by nothing else.
write_basic_package_version_file(
  ${CMAKE_CURRENT_BINARY_DIR}/argwrightConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMinorVersion)
install(FILES
  ${CMAKE_CURRENT_BINARY_DIR}/argwrightConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/argwrightConfigVersion.cmake
  DESTINATION ${argwright_package_dir}
  COMPONENT argwright)
