# Installs a build tree into a scratch prefix, checks the installed layout,
# and builds and runs tests/frontend/consumer against the installed package.
# The examples are built the same way by example_package.cmake.
#
#   cmake -DBUILD_DIR=... -DKIV_VERSION=... -DENGINE_VERSION=... -DENGINE_CMAKE_LISTS=...
#         -DPANTRY_DIR=... -DCONSUMER_DIR=... -DWORK_DIR=... -DGENERATOR=...
#         -DCXX_COMPILER=... [-DCXX_FLAGS=...] [-DBUILD_TYPE=...] [-DMULTIARCH=...]
#         [-DINSTALLED_SHELLS_SCRIPT=installed_shells.sh] -P install_package.cmake

foreach(required BUILD_DIR KIV_VERSION ENGINE_VERSION ENGINE_CMAKE_LISTS PANTRY_DIR CONSUMER_DIR WORK_DIR GENERATOR
    CXX_COMPILER)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "${required} is not set")
  endif()
endforeach()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

include(${CMAKE_CURRENT_LIST_DIR}/run_step.cmake)

run("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# The layout packagers and shells rely on. The library folder is found
# rather than assumed: lib, lib64 or a multiarch lib/<triplet>.
file(GLOB config_file ${prefix}/lib*/cmake/kiv_cli/kiv_cliConfig.cmake ${prefix}/lib/*/cmake/kiv_cli/kiv_cliConfig.cmake)
if(NOT config_file)
  message(FATAL_ERROR "no lib*/cmake/kiv_cli/kiv_cliConfig.cmake under ${prefix}")
endif()
get_filename_component(package_dir ${config_file} DIRECTORY)
get_filename_component(libdir ${package_dir}/../.. ABSOLUTE)
# Where the compiler names a multiarch folder, the libraries are there.
if(MULTIARCH AND NOT libdir STREQUAL "${prefix}/lib/${MULTIARCH}")
  message(FATAL_ERROR "libraries in ${libdir}, not in the multiarch lib/${MULTIARCH}")
endif()
foreach(file libargwright.a libkiv_cli.a pkgconfig/argwright.pc pkgconfig/kiv_cli.pc
    cmake/argwright/argwrightConfig.cmake cmake/argwright/argwrightConfigVersion.cmake
    cmake/argwright/argwrightTargets.cmake)
  if(NOT EXISTS ${libdir}/${file})
    message(FATAL_ERROR "not installed: ${libdir}/${file}")
  endif()
endforeach()
foreach(file
    bin/kiv
    share/bash-completion/completions/kiv
    share/zsh/site-functions/_kiv
    share/fish/vendor_completions.d/kiv.fish
    share/man/man1/kiv.1.gz
    share/doc/kiv/kiv-grammar.json
    share/doc/kiv/kiv-grammar.schema.json
    share/doc/kiv/kiv-commands.md
    include/kiv/cli/cli.hpp
    include/kiv/cli/grammar/root.hpp
    include/argwright/argwright.hpp)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
# The engine's headers are exactly its public ones, as its CMakeLists.txt
# lists them: none of the library's own is installed.
file(READ ${ENGINE_CMAKE_LISTS} engine_lists)
# The names a file set of that file lists, after the words that open it.
function(listed_headers out opening)
  if(NOT engine_lists MATCHES "${opening} BASE_DIRS [^ ]+ FILES([^)]*)")
    message(FATAL_ERROR "no header list '${opening}' in ${ENGINE_CMAKE_LISTS}")
  endif()
  string(REGEX REPLACE "PRIVATE FILE_SET.*" "" names "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "[ \n]+" ";" names "${names}")
  list(FILTER names EXCLUDE REGEX "^$")
  if(NOT names)
    message(FATAL_ERROR "no headers in the list '${opening}' of ${ENGINE_CMAKE_LISTS}")
  endif()
  set(${out} ${names} PARENT_SCOPE)
endfunction()
listed_headers(listing "PUBLIC FILE_SET HEADERS")
listed_headers(internal "PRIVATE FILE_SET [a-z_]+ TYPE HEADERS")
list(TRANSFORM listing PREPEND "argwright/")
list(SORT listing)
file(GLOB_RECURSE installed_headers RELATIVE ${prefix}/include ${prefix}/include/argwright/*)
list(SORT installed_headers)
if(NOT installed_headers STREQUAL listing)
  message(FATAL_ERROR "include/argwright holds:\n  ${installed_headers}\nbut the public headers are:\n  ${listing}")
endif()
foreach(header ${internal})
  if(EXISTS ${prefix}/include/argwright/${header})
    message(FATAL_ERROR "installed: include/argwright/${header}, one of the library's own headers")
  endif()
endforeach()
# Nothing but the engine's folder and kiv's at the top of include/.
file(GLOB top_of_include RELATIVE ${prefix}/include ${prefix}/include/*)
list(SORT top_of_include)
if(NOT top_of_include STREQUAL "argwright;kiv")
  message(FATAL_ERROR "include/ holds ${top_of_include}, expected only argwright and kiv")
endif()
foreach(file kiv_cliConfigVersion.cmake kiv_cliTargets.cmake)
  if(NOT EXISTS ${package_dir}/${file})
    message(FATAL_ERROR "not installed: ${package_dir}/${file}")
  endif()
endforeach()

run("the installed kiv" ${prefix}/bin/kiv --version)
if(NOT run_output STREQUAL "kiv ${KIV_VERSION}\n")
  message(FATAL_ERROR "installed kiv --version printed '${run_output}'")
endif()

# Each shell finds the completion and man finds the page where this prefix
# would be searched, with no set-up of their own.
if(INSTALLED_SHELLS_SCRIPT)
  run("the installed completions and manual page" bash ${INSTALLED_SHELLS_SCRIPT} ${prefix})
  message(STATUS "${run_output}")
endif()

# The same compiler and flags as the build, so that a sanitizer build links.
set(configure_args -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_PREFIX_PATH=${prefix})
if(CXX_FLAGS)
  list(APPEND configure_args "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}")
endif()
if(BUILD_TYPE)
  list(APPEND configure_args -DCMAKE_BUILD_TYPE=${BUILD_TYPE})
endif()

run("configuring the consumer" ${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/consumer ${configure_args})
run("building the consumer" ${CMAKE_COMMAND} --build ${WORK_DIR}/consumer)
# Runs the consumer with `args`: its status, standard output and error must
# be `status`, exactly `out` and a text holding `err` (empty: nothing).
function(run_consumer args status out err)
  execute_process(COMMAND ${WORK_DIR}/consumer/consumer ${args}
    RESULT_VARIABLE got_status OUTPUT_VARIABLE got_out ERROR_VARIABLE got_err)
  set(got "status ${got_status}\nstdout:\n${got_out}\nstderr:\n${got_err}")
  if(NOT got_status STREQUAL status)
    message(FATAL_ERROR "consumer ${args}: expected status ${status}, got ${got}")
  endif()
  if(NOT got_out STREQUAL out)
    message(FATAL_ERROR "consumer ${args}: expected stdout:\n${out}\ngot ${got}")
  endif()
  if(err STREQUAL "")
    if(NOT got_err STREQUAL "")
      message(FATAL_ERROR "consumer ${args}: expected nothing on stderr, got ${got}")
    endif()
  else()
    string(FIND "${got_err}" "${err}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "consumer ${args}: expected '${err}' on stderr, got ${got}")
    endif()
  endif()
endfunction()

run_consumer("poll;myid" 0
  "Poll { id: \"myid\", mode: \"listen\", setup: false, live: false, psyche: false, timeout: 500, session_id: None, pulse_interval: None, once: false }\n"
  "")
# Help that was asked for is a success on stdout, the usage error a failure on
# stderr, with the program's own name.
execute_process(COMMAND ${WORK_DIR}/consumer/consumer --help OUTPUT_VARIABLE help_text ERROR_QUIET)
if(NOT help_text MATCHES "\nUsage: consumer \\[COMMAND\\]\n")
  message(FATAL_ERROR "consumer --help printed:\n${help_text}")
endif()
run_consumer("--help" 0 "${help_text}" "")
run_consumer("--version" 0 "consumer ${KIV_VERSION}\n" "")
run_consumer("--bogus" 2 "" "error: unexpected argument '--bogus' found")
run_consumer("" 2 "" "Usage: consumer [COMMAND]")

# The same consumer built with pkg-config alone, no CMake package: one
# compiler line from what kiv_cli.pc (and argwright.pc, which it requires)
# says.
find_program(PKG_CONFIG pkg-config REQUIRED)
set(ENV{PKG_CONFIG_PATH} ${libdir}/pkgconfig)
run("pkg-config" ${PKG_CONFIG} --cflags --libs kiv_cli)
string(STRIP "${run_output}" pc_flags)
separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
separate_arguments(extra_flags UNIX_COMMAND "${CXX_FLAGS}")
run("building the consumer with pkg-config" ${CXX_COMPILER} ${extra_flags} ${CONSUMER_DIR}/main.cpp ${pc_flags}
    -o ${WORK_DIR}/consumer-pkg-config)
run("the pkg-config consumer" ${WORK_DIR}/consumer-pkg-config poll myid)
if(NOT run_output MATCHES "^Poll { id: \"myid\"")
  message(FATAL_ERROR "the pkg-config consumer printed '${run_output}'")
endif()
run("pkg-config --modversion" ${PKG_CONFIG} --modversion argwright)
if(NOT run_output STREQUAL "${ENGINE_VERSION}\n")
  message(FATAL_ERROR "argwright.pc gives version '${run_output}', not the engine's ${ENGINE_VERSION}")
endif()

# A program on the engine alone, built from what argwright.pc says: the
# pantry example, which includes nothing of kiv.
run("pkg-config argwright" ${PKG_CONFIG} --cflags --libs argwright)
string(STRIP "${run_output}" engine_flags)
separate_arguments(engine_flags UNIX_COMMAND "${engine_flags}")
run("building pantry with pkg-config" ${CXX_COMPILER} ${extra_flags} ${PANTRY_DIR}/main.cpp ${engine_flags}
    -o ${WORK_DIR}/pantry-pkg-config)
run("pantry from pkg-config" ${WORK_DIR}/pantry-pkg-config add tea -n 3)
if(NOT run_output MATCHES "Add { item: \"tea\", count: 3")
  message(FATAL_ERROR "pantry add tea -n 3 printed '${run_output}'")
endif()

# SameMajorVersion: this major version is accepted above; the next is refused.
string(REGEX MATCH "^[0-9]+" major "${KIV_VERSION}")
math(EXPR next_major "${major} + 1")
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/consumer-v2 ${configure_args} -DKIV_WANTED_VERSION=${next_major}.0
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(status EQUAL 0)
  message(FATAL_ERROR "find_package(kiv_cli ${next_major}.0) accepted version ${KIV_VERSION}")
endif()
string(REPLACE "." "\\." version_pattern "${KIV_VERSION}")
if(NOT err MATCHES "${version_pattern}")
  message(FATAL_ERROR "find_package(kiv_cli ${next_major}.0) failed for another reason:\n${err}")
endif()

file(REMOVE_RECURSE ${WORK_DIR})
message(STATUS "installed package, layout and consumer: ok")
