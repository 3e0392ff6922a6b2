# Debian packages through CPack: `cpack -G DEB` in a build tree configured
# with CMAKE_INSTALL_PREFIX=/usr (cpack uses /usr whatever the tree's prefix)
# writes
#   kiv_<version>_<arch>.deb      the program, stripped, its bash, zsh and fish
#                                 completions, manual page, and under
#                                 /usr/share/doc/kiv the grammar as JSON with
#                                 its schema and the command reference
#   kiv-dev_<version>_<arch>.deb  the static libraries, headers and CMake package
# The program is linked fully static, so the packages depend on nothing.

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
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

# Debian asks each package for /usr/share/doc/<package>/changelog.gz; a
# native package's is generated from the version. Its date is the build's
# (SOURCE_DATE_EPOCH when set), as for the manual page.
string(TIMESTAMP kiv_changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
foreach(package kiv kiv-dev)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/package/${package})
  file(WRITE ${dir}/changelog
    "${package} (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
    "  * Release ${PROJECT_VERSION}.\n\n"
    " -- ${CPACK_PACKAGE_CONTACT}  ${kiv_changelog_date}\n")
  execute_process(COMMAND gzip -9 -n -f ${dir}/changelog)
endforeach()
# Each package's copyright file, in Debian's machine-readable form, carries
# the licence from LICENSE.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE kiv_license)
string(REGEX REPLACE "^MIT License\n\n[^\n]*\n\n" "" kiv_license_terms "${kiv_license}")
string(REGEX REPLACE "\n\n" "\n.\n" kiv_license_terms "${kiv_license_terms}")
string(REGEX REPLACE "\n([^\n])" "\n \\1" kiv_license_terms "${kiv_license_terms}")
foreach(package kiv kiv-dev)
  set(component kiv)
  if(package STREQUAL "kiv-dev")
    set(component dev)
  endif()
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/package/${package}/copyright
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: kiv\n\n"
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
# kiv is linked static on purpose (see src/kiv/CMakeLists.txt): lintian is
# told so.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME kiv COMPONENT kiv)

include(CPack)
