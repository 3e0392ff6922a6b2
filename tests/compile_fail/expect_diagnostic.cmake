# Compiles a translation unit that must not compile and checks what the
# compiler says: every pattern must match somewhere in its output.
#
#   cmake -P expect_diagnostic.cmake -- COMPILER ARG... --expect PATTERN...
#
# The patterns are CMake regular expressions; each is one argument. A
# compiler that succeeds, or whose output misses a pattern, fails the test,
# and the output is printed for the reader.
cmake_minimum_required(VERSION 3.25)
set(command)
set(count 0)
set(state skip)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  set(arg "${CMAKE_ARGV${i}}")
  if(state STREQUAL "skip")
    if(arg STREQUAL "--")
      set(state command)
    endif()
  elseif(state STREQUAL "command")
    if(arg STREQUAL "--expect")
      set(state patterns)
    else()
      list(APPEND command "${arg}")
    endif()
  else()
    # Each pattern whole, in a variable of its own.
    set(pattern_${count} "${arg}")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(NOT command OR NOT count)
  message(FATAL_ERROR "usage: cmake -P expect_diagnostic.cmake -- COMPILER ARG... --expect PATTERN...")
endif()

execute_process(COMMAND ${command} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(status EQUAL 0)
  message(FATAL_ERROR "compiled, but must not:\n${out}")
endif()
set(missing 0)
math(EXPR last_pattern "${count} - 1")
foreach(i RANGE ${last_pattern})
  if(NOT out MATCHES "${pattern_${i}}")
    message("not in the diagnostic: ${pattern_${i}}")
    math(EXPR missing "${missing} + 1")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "${missing} of ${count} patterns missing from the diagnostic:\n${out}")
endif()
