# Writes the two-file drop-in (scripts/dropin.py), then builds the pantry
# example from those two files alone, its includes of the engine's headers
# turned into the one header, and runs it. The header is compiled under the
# strictest warnings a consumer may use, and the source under the engine's
# own.
#
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DPYTHON=... -DCXX_COMPILER=...
#         [-DCXX_FLAGS=...] -P dropin.cmake

foreach(required SOURCE_DIR WORK_DIR PYTHON CXX_COMPILER)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "${required} is not set")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/run_step.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
set(dropin ${WORK_DIR}/dropin)
run("writing the drop-in" ${PYTHON} ${SOURCE_DIR}/scripts/dropin.py --out ${dropin})
file(GLOB written RELATIVE ${dropin} ${dropin}/*)
list(SORT written)
if(NOT written STREQUAL "argwright.cpp;argwright.hpp")
  message(FATAL_ERROR "the drop-in is not two files: ${written}")
endif()

# The example as a project that copied the two files in would write it.
set(app ${WORK_DIR}/pantry)
file(GLOB example_files ${SOURCE_DIR}/examples/pantry/*.cpp ${SOURCE_DIR}/examples/pantry/*.hpp)
foreach(file IN LISTS example_files)
  get_filename_component(name ${file} NAME)
  if(name MATCHES "_test\\.cpp$")
    continue()
  endif()
  file(READ ${file} text)
  string(REGEX REPLACE "#include \"argwright/[a-z_/]+\\.hpp\"" "#include \"argwright.hpp\"" text "${text}")
  file(WRITE ${app}/${name} "${text}")
endforeach()

separate_arguments(flags UNIX_COMMAND "${CXX_FLAGS}")
set(strict -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow -Werror)
file(WRITE ${WORK_DIR}/header_alone.cpp "#include \"argwright.hpp\"\n")
run("the header alone, strict" ${CXX_COMPILER} ${flags} -std=c++23 ${strict} -fsyntax-only -I${dropin}
    ${WORK_DIR}/header_alone.cpp)
run("compiling argwright.cpp" ${CXX_COMPILER} ${flags} -std=c++23 -O1 ${strict} -c ${dropin}/argwright.cpp -o ${WORK_DIR}/argwright.o)
run("building pantry" ${CXX_COMPILER} ${flags} -std=c++23 -O1 ${strict} -I${dropin} ${app}/main.cpp ${WORK_DIR}/argwright.o -o ${WORK_DIR}/pantry-app)
run("building pantry-docs" ${CXX_COMPILER} ${flags} -std=c++23 -O1 ${strict} -I${dropin} ${app}/gen_docs.cpp ${WORK_DIR}/argwright.o -o ${WORK_DIR}/pantry-docs)

run("pantry add" ${WORK_DIR}/pantry-app add tea -n 3)
if(NOT run_output MATCHES "Add { item: \"tea\", count: 3")
  message(FATAL_ERROR "pantry add tea -n 3 printed:\n${run_output}")
endif()
execute_process(COMMAND ${WORK_DIR}/pantry-app add RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT status EQUAL 2 OR NOT err MATCHES "required")
  message(FATAL_ERROR "pantry add with no item: status ${status}, said:\n${err}")
endif()
run("pantry-docs man" ${WORK_DIR}/pantry-docs man 2026-01-01 ${WORK_DIR}/pantry.1)
file(READ ${WORK_DIR}/pantry.1 page)
if(NOT page MATCHES "\\.TH")
  message(FATAL_ERROR "pantry-docs wrote no manual page")
endif()
