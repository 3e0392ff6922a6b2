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
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "message carrier between Claude Code sessions and their agents")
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
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_COMPONENT_KIV_DESCRIPTION
  "message carrier between Claude Code sessions and their agents\n"
  "kiv carries messages between Claude Code sessions and the agents beside them.\n"
  "This package holds the command-line front end, its bash, zsh and fish\n"
  "completions, its manual page, and its grammar as JSON with a JSON Schema.")
set(CPACK_COMPONENT_DEV_DESCRIPTION
  "kiv command-line grammar library (development files)\n"
  "The kiv command-line grammar as a C++23 static library: headers and the\n"
  "CMake package kiv_cli (find_package(kiv_cli CONFIG) gives kiv::cli).")
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
