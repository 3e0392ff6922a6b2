# Builds tests/frontend/embedding, a project that takes the engine in from
# its source folder, once with add_subdirectory and once with FetchContent,
# and runs what it built.
#
#   cmake -DSOURCE_DIR=... -DEMBEDDING_DIR=... -DWORK_DIR=... -DGENERATOR=...
#         -DCXX_COMPILER=... [-DCXX_FLAGS=...] -P embedding.cmake

foreach(required SOURCE_DIR EMBEDDING_DIR WORK_DIR GENERATOR CXX_COMPILER)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "${required} is not set")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/run_step.cmake)

foreach(how subdirectory fetchcontent)
  set(build ${WORK_DIR}/${how})
  file(REMOVE_RECURSE ${build})
  run("configuring with ${how}" ${CMAKE_COMMAND} -S ${EMBEDDING_DIR} -B ${build} -G ${GENERATOR}
      -DCMAKE_CXX_COMPILER=${CXX_COMPILER} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" -DCMAKE_BUILD_TYPE=Release
      -DKIV_SOURCE_DIR=${SOURCE_DIR} -DKIV_HOW=${how})
  run("building with ${how}" ${CMAKE_COMMAND} --build ${build} -j 2 --target embedded)
  run("the embedded program" ${build}/embedded add milk -n 3)
  if(NOT run_output STREQUAL "milk x3\n")
    message(FATAL_ERROR "${how}: expected 'milk x3', got '${run_output}'")
  endif()
endforeach()
