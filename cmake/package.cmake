# Debian packages through CPack: `cpack -G DEB` in a build tree configured
# with CMAKE_INSTALL_PREFIX=/usr (cpack uses /usr whatever the tree's prefix)
# writes
#   kiv_<version>_<arch>.deb      the program, stripped, its bash, zsh and fish
#                                 completions, manual page, and under
#                                 /usr/share/doc/kiv the grammar as JSON with
#                                 its schema and the command reference
#   kiv-dev_<version>_<arch>.deb  the grammar's static library, headers and
#                                 CMake package
# and `cpack -G DEB --config CPackConfig-argwright.cmake` writes the engine's
#   libargwright-dev_<engine version>_<arch>.deb
#                                 its static library, headers, CMake package
#                                 and pkg-config file
# The engine has a version of its own, and CPack gives every component of
# one configuration the same version, hence two configurations. kiv-dev
# depends on libargwright-dev; the program is linked fully static, so it
# depends on nothing.

set(CPACK_PACKAGE_NAME kiv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "kiv maintainers")
set(CPACK_PACKAGE_CONTACT "kiv maintainers <maintainers@users.noreply.c-seed-1e440afe.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_COMPONENTS_ALL kiv dev)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_KIV_PACKAGE_NAME kiv)
set(CPACK_DEBIAN_DEV_PACKAGE_NAME kiv-dev)
set(CPACK_DEBIAN_KIV_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
# The first line is the synopsis, the rest the extended description.
set(CPACK_DEBIAN_KIV_DESCRIPTION "message carrier between Claude Code sessions and their agents
kiv carries messages between Claude Code sessions and the agents beside them.
This package holds the command-line front end, its bash, zsh and fish
completions, its manual page, and its grammar as JSON with a JSON Schema.")
set(CPACK_DEBIAN_DEV_DESCRIPTION "kiv command-line grammar library (development files)
The kiv command-line grammar as a C++23 static library: headers and the
CMake package kiv_cli (find_package(kiv_cli CONFIG) gives kiv::cli).")
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libargwright-dev (>= ${kiv_engine_version})")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

# Debian asks each package for /usr/share/doc/<package>/changelog.gz; a
# native package's is generated from the version. Its date is the build's
# (SOURCE_DATE_EPOCH when set), as for the manual page.
string(TIMESTAMP kiv_changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
foreach(package kiv kiv-dev libargwright-dev)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/package/${package})
  set(version ${PROJECT_VERSION})
  if(package STREQUAL "libargwright-dev")
    set(version ${kiv_engine_version})
  endif()
  file(WRITE ${dir}/changelog
    "${package} (${version}) unstable; urgency=medium\n\n"
    "  * Release ${version}.\n\n"
    " -- ${CPACK_PACKAGE_CONTACT}  ${kiv_changelog_date}\n")
  execute_process(COMMAND gzip -9 -n -f ${dir}/changelog)
endforeach()
# Each package's copyright file, in Debian's machine-readable form, carries
# the licence from LICENSE.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE kiv_license)
string(REGEX REPLACE "^MIT License\n\n[^\n]*\n\n" "" kiv_license_terms "${kiv_license}")
string(REGEX REPLACE "\n\n" "\n.\n" kiv_license_terms "${kiv_license_terms}")
string(REGEX REPLACE "\n([^\n])" "\n \\1" kiv_license_terms "${kiv_license_terms}")
foreach(package kiv kiv-dev libargwright-dev)
  set(component kiv)
  set(upstream kiv)
  if(package STREQUAL "kiv-dev")
    set(component dev)
  elseif(package STREQUAL "libargwright-dev")
    set(component argwright)
    set(upstream argwright)
  endif()
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/package/${package}/copyright
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: ${upstream}\n\n"
    "Files: *\n"
    "Copyright: 2026 the kiv maintainers\n"
    "License: Expat\n"
    " ${kiv_license_terms}")
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/package/${package}/copyright
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
endforeach()
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/package/kiv/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/kiv COMPONENT kiv)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/package/kiv-dev/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/kiv-dev COMPONENT dev)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/package/libargwright-dev/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/libargwright-dev COMPONENT argwright)
# kiv is linked static on purpose (see src/kiv/CMakeLists.txt): lintian is
# told so.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME kiv COMPONENT kiv)

# The engine's package, from a configuration of its own, written before
# kiv's: CPack leaves the settings of a source package behind in the scope
# that includes it, which a second configuration would then take for its
# own. Inside the function, CPack's variables and its guard against a second
# inclusion stay local, and kiv's configuration below is made as if it were
# the only one.
function(kiv_engine_package)
  set(CPACK_OUTPUT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackConfig-argwright.cmake)
  set(CPACK_SOURCE_OUTPUT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackSourceConfig-argwright.cmake)
  set(CPACK_PACKAGE_NAME argwright)
  set(CPACK_PACKAGE_VERSION ${kiv_engine_version})
  set(CPACK_COMPONENTS_ALL argwright)
  set(CPACK_DEBIAN_ARGWRIGHT_PACKAGE_NAME libargwright-dev)
  set(CPACK_DEBIAN_ARGWRIGHT_PACKAGE_SECTION libdevel)
  set(CPACK_DEBIAN_ARGWRIGHT_PACKAGE_DEPENDS "")
  set(CPACK_DEBIAN_ARGWRIGHT_DESCRIPTION "command-line engine for C++23 (development files)
argwright declares a program's command-line grammar as constant tables,
checks it at compile time, parses argument lists into typed records with no
allocation per parse, and writes help, error messages, bash, zsh and fish
completions, manual pages, Markdown and JSON from the same declarations.
This package holds the static library, its headers, the CMake package
argwright and a pkg-config file.")
  include(CPack)
endfunction()
kiv_engine_package()

include(CPack)
