# Installation: kiv's grammar library and its headers as the CMake package
# `kiv_cli` (find_package(kiv_cli CONFIG) gives kiv::cli, and finds the
# engine's package `argwright` for argwright::argwright), the kiv program,
# its shell completions and its manual page. The engine's own rules are in
# src/argwright/install.cmake.

include(CMakePackageConfigHelpers)

# Libraries, CMake packages and pkg-config files go where the engine's do:
# the multiarch folder on Debian (see src/argwright/install.cmake).
set(KIV_INSTALL_LIBDIR ${ARGWRIGHT_INSTALL_LIBDIR})
set(KIV_CMAKE_PACKAGE_DIR ${KIV_INSTALL_LIBDIR}/cmake/kiv_cli)
get_target_property(kiv_engine_version argwright VERSION)
string(REGEX MATCH "^[0-9]+\\.[0-9]+" kiv_engine_minor "${kiv_engine_version}")

# Two components besides the engine's, which the Debian packages follow
# (see cmake/package.cmake): `kiv`, the program with its completions,
# manual page and documentation, and `dev`, the grammar's library, headers
# and CMake package.
install(TARGETS kiv_cli
  EXPORT kiv_cliTargets
  ARCHIVE DESTINATION ${KIV_INSTALL_LIBDIR} COMPONENT dev)

# A pkg-config file, found relative to its own folder so that it holds
# wherever the tree is installed or unpacked.
file(RELATIVE_PATH kiv_pc_to_prefix /prefix/${KIV_INSTALL_LIBDIR}/pkgconfig /prefix)
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/pkgconfig/kiv_cli.pc CONTENT
"prefix=\${pcfiledir}/${kiv_pc_to_prefix}
includedir=\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}/kiv
libdir=\${prefix}/${KIV_INSTALL_LIBDIR}

Name: kiv_cli
Description: kiv's command-line grammar and its typed records
Version: ${PROJECT_VERSION}
Requires: argwright >= ${kiv_engine_version}
Cflags: -std=c++23 -I\${includedir}
Libs: -L\${libdir} -lkiv_cli
")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/pkgconfig/kiv_cli.pc
  DESTINATION ${KIV_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)

# The grammar's headers keep their cli/ folder, matching the include style
# `#include "cli/cli.hpp"`, inside a folder of kiv's own so that such a
# generic name stays out of the top of the include folder; the target's
# include directory is that folder.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/cli
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kiv
  COMPONENT dev
  FILES_MATCHING PATTERN "*.hpp")
install(FILES ${PROJECT_BINARY_DIR}/src/cli/generated/cli/version.hpp DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kiv/cli
  COMPONENT dev)

install(EXPORT kiv_cliTargets
  NAMESPACE kiv::
  DESTINATION ${KIV_CMAKE_PACKAGE_DIR}
  FILE kiv_cliTargets.cmake
  COMPONENT dev)

configure_package_config_file(
  ${CMAKE_CURRENT_LIST_DIR}/kiv_cliConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/kiv_cliConfig.cmake
  INSTALL_DESTINATION ${KIV_CMAKE_PACKAGE_DIR})
write_basic_package_version_file(
  ${CMAKE_CURRENT_BINARY_DIR}/kiv_cliConfigVersion.cmake
  VERSION ${kiv_cli_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${CMAKE_CURRENT_BINARY_DIR}/kiv_cliConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/kiv_cliConfigVersion.cmake
  DESTINATION ${KIV_CMAKE_PACKAGE_DIR}
  COMPONENT dev)

if(TARGET kiv)
  install(TARGETS kiv RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT kiv)
endif()

if(TARGET kiv_generated_docs)
  get_target_property(kiv_bash_completion kiv_generated_docs KIV_BASH_COMPLETION)
  get_target_property(kiv_zsh_completion kiv_generated_docs KIV_ZSH_COMPLETION)
  get_target_property(kiv_fish_completion kiv_generated_docs KIV_FISH_COMPLETION)
  get_target_property(kiv_man_page_gz kiv_generated_docs KIV_MAN_PAGE_GZ)
  get_target_property(kiv_grammar_json kiv_generated_docs KIV_GRAMMAR_JSON)
  get_target_property(kiv_grammar_schema kiv_generated_docs KIV_GRAMMAR_SCHEMA)
  get_target_property(kiv_command_reference kiv_generated_docs KIV_COMMAND_REFERENCE)
  # The folders the shells search for packaged completions. bash-completion
  # searches <prefix>/share of /usr/local and /usr (and of XDG_DATA_DIRS);
  # Debian's zsh searches site-functions of /usr/local and /usr
  # (vendor-completions only under /usr); fish searches vendor_completions.d
  # under /usr and under the folders of XDG_DATA_DIRS, so a fish user of a
  # /usr/local install writes the script to ~/.config/fish/completions.
  install(FILES ${kiv_bash_completion}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME kiv COMPONENT kiv)
  # Debian's zsh has share/zsh/site-functions on its fpath under /usr/local
  # only; under /usr it reads share/zsh/vendor-completions. The prefix is
  # known only when installing (cpack installs to a staging .../usr).
  install(CODE "
    if(CMAKE_INSTALL_PREFIX MATCHES \"(^|/)usr/?$\")
      set(kiv_zsh_dir \"${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions\")
    else()
      set(kiv_zsh_dir \"${CMAKE_INSTALL_DATADIR}/zsh/site-functions\")
    endif()
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/\${kiv_zsh_dir}\" TYPE FILE FILES \"${kiv_zsh_completion}\")
    " COMPONENT kiv)
  install(FILES ${kiv_fish_completion}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d COMPONENT kiv)
  # Compressed, as Debian's policy asks and man reads either way.
  install(FILES ${kiv_man_page_gz}
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT kiv)
  # The grammar as data, with its schema, and the command reference.
  install(FILES ${kiv_grammar_json} ${kiv_grammar_schema} ${kiv_command_reference}
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/kiv COMPONENT kiv)
endif()

if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/package.cmake)
  include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
endif()
