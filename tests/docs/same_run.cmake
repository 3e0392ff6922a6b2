# Fails unless PAGE names the commit that RESULTS was produced at, so that
# a new benchmark run cannot leave the guide's figures behind.
#
#   cmake -DPAGE=docs/cost.md -DRESULTS=bench/RESULTS.md -P same_run.cmake
file(READ ${RESULTS} results)
if(NOT results MATCHES "at commit ([0-9a-f]+)")
  message(FATAL_ERROR "${RESULTS} names no commit (\"at commit ...\")")
endif()
set(commit ${CMAKE_MATCH_1})
file(READ ${PAGE} page)
string(FIND "${page}" "at commit ${commit}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PAGE} does not quote the run of ${RESULTS} (at commit ${commit}): update its figures")
endif()
