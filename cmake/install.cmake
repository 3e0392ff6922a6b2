# Installation: the libraries and their headers as the CMake package
# `kiv_cli` (find_package(kiv_cli CONFIG) gives kiv::cli and kiv::cmdline),
# the kiv program, its shell completions and its manual page.

include(CMakePackageConfigHelpers)

set(KIV_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/kiv_cli)

install(TARGETS kiv_cmdline kiv_cli
  EXPORT kiv_cliTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})

# Headers keep their cli/ and cmdline/ folders, matching the include style
# `#include "cli/cli.hpp"`, inside a folder of the project's own so that
# such generic names stay out of the top of the include folder; the
# targets' include directory is that folder. The character tables are
# included by a header.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/cli ${PROJECT_SOURCE_DIR}/src/cmdline
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kiv
  FILES_MATCHING
    PATTERN "*.hpp"
    PATTERN "unicode_tables.inc")
install(FILES ${PROJECT_BINARY_DIR}/src/cli/generated/cli/version.hpp DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kiv/cli)

install(EXPORT kiv_cliTargets
  NAMESPACE kiv::
  DESTINATION ${KIV_CMAKE_PACKAGE_DIR}
  FILE kiv_cliTargets.cmake)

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
  DESTINATION ${KIV_CMAKE_PACKAGE_DIR})

if(TARGET kiv)
  install(TARGETS kiv RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

if(TARGET kiv_generated_docs)
  get_target_property(kiv_bash_completion kiv_generated_docs KIV_BASH_COMPLETION)
  get_target_property(kiv_zsh_completion kiv_generated_docs KIV_ZSH_COMPLETION)
  get_target_property(kiv_fish_completion kiv_generated_docs KIV_FISH_COMPLETION)
  get_target_property(kiv_man_page kiv_generated_docs KIV_MAN_PAGE)
  # The folders the shells search for packaged completions. bash-completion
  # searches <prefix>/share of /usr/local and /usr (and of XDG_DATA_DIRS);
  # Debian's zsh searches site-functions of /usr/local and /usr
  # (vendor-completions only under /usr); fish searches vendor_completions.d
  # under /usr and under the folders of XDG_DATA_DIRS.
  install(FILES ${kiv_bash_completion}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME kiv)
  install(FILES ${kiv_zsh_completion}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/site-functions)
  install(FILES ${kiv_fish_completion}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
  install(FILES ${kiv_man_page}
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
