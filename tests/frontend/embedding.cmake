# Builds tests/frontend/embedding, a project that takes the engine in from
# its source folder, once with add_subdirectory and once with FetchContent,
# and once more against the engine built and installed from src/argwright
# alone, and runs what it built.
#
#   cmake -DSOURCE_DIR=... -DEMBEDDING_DIR=... -DWORK_DIR=... -DGENERATOR=...
#         -DCXX_COMPILER=... [-DCXX_FLAGS=...] -P embedding.cmake

foreach(required SOURCE_DIR EMBEDDING_DIR WORK_DIR GENERATOR CXX_COMPILER)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "${required} is not set")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/run_step.cmake)

# The engine's folder as a project of its own: built and installed with
# nothing else of the repository.
set(engine ${WORK_DIR}/engine)
file(REMOVE_RECURSE ${engine})
run("configuring src/argwright alone" ${CMAKE_COMMAND} -S ${SOURCE_DIR}/src/argwright -B ${engine}/build
    -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX_COMPILER} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" -DCMAKE_BUILD_TYPE=Release)
run("building src/argwright alone" ${CMAKE_COMMAND} --build ${engine}/build -j 2)
run("installing src/argwright alone" ${CMAKE_COMMAND} --install ${engine}/build --prefix ${engine}/prefix)

foreach(how subdirectory fetchcontent installed)
  set(build ${WORK_DIR}/${how})
  file(REMOVE_RECURSE ${build})
  run("configuring with ${how}" ${CMAKE_COMMAND} -S ${EMBEDDING_DIR} -B ${build} -G ${GENERATOR}
      -DCMAKE_CXX_COMPILER=${CXX_COMPILER} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" -DCMAKE_BUILD_TYPE=Release
      -DKIV_SOURCE_DIR=${SOURCE_DIR} -DKIV_HOW=${how} -DCMAKE_PREFIX_PATH=${engine}/prefix)
  run("building with ${how}" ${CMAKE_COMMAND} --build ${build} -j 2 --target embedded)
  run("the embedded program" ${build}/embedded add milk -n 3)
  if(NOT run_output STREQUAL "milk x3\n")
    message(FATAL_ERROR "${how}: expected 'milk x3', got '${run_output}'")
  endif()
endforeach()
