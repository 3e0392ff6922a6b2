# run(WHAT COMMAND...): runs COMMAND and stops the script, naming WHAT with
# the command's output, when it fails; its standard output is left in
# `run_output`. Shared by the scripts that build projects against the engine.
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()
