# Installs a build tree into a scratch prefix, then configures, builds and
# tests an example tool of its own grammar against the installed package
# alone, as a user of the library would.
#
#   cmake -DBUILD_DIR=... -DEXAMPLE_DIR=examples/<name> -DWORK_DIR=... -DGENERATOR=...
#         -DCXX_COMPILER=... [-DCXX_FLAGS=...] [-DBUILD_TYPE=...] -P example_package.cmake

foreach(required BUILD_DIR EXAMPLE_DIR WORK_DIR GENERATOR CXX_COMPILER)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "${required} is not set")
  endif()
endforeach()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

include(${CMAKE_CURRENT_LIST_DIR}/run_step.cmake)

run("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# The same compiler and flags as the build, so that a sanitizer build links.
set(configure_args -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_PREFIX_PATH=${prefix})
if(CXX_FLAGS)
  list(APPEND configure_args "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}")
endif()
if(BUILD_TYPE)
  list(APPEND configure_args -DCMAKE_BUILD_TYPE=${BUILD_TYPE})
endif()

# Debian's GoogleTest is built against libstdc++: against libc++ the example
# finds one built from Debian's sources with the same compiler and flags.
if(CXX_FLAGS MATCHES "-stdlib=libc\\+\\+")
  set(gtest ${WORK_DIR}/googletest)
  run("configuring GoogleTest" ${CMAKE_COMMAND} -S /usr/src/googletest -B ${gtest}/build ${configure_args}
      -DCMAKE_INSTALL_PREFIX=${gtest}/prefix -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_GMOCK=OFF)
  run("building GoogleTest" ${CMAKE_COMMAND} --build ${gtest}/build -j 2)
  run("installing GoogleTest" ${CMAKE_COMMAND} --install ${gtest}/build)
  list(APPEND configure_args -DGTest_DIR=${gtest}/prefix/lib/cmake/GTest)
endif()

run("configuring the example" ${CMAKE_COMMAND} -S ${EXAMPLE_DIR} -B ${WORK_DIR}/example ${configure_args})
run("building the example" ${CMAKE_COMMAND} --build ${WORK_DIR}/example)
run("the example's tests" ${CMAKE_CTEST_COMMAND} --test-dir ${WORK_DIR}/example --output-on-failure)

file(REMOVE_RECURSE ${WORK_DIR})
get_filename_component(name ${EXAMPLE_DIR} NAME)
message(STATUS "${name}, built against the installed package: its tests pass")
