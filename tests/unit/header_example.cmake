# Writes OUTPUT, a source file made of the example in HEADER's opening
# comment: the indented lines after "// Example". Compiling it keeps the
# example in the header true.
file(READ ${HEADER} text)
# CMake lists split at ';' and group at brackets: hide both while splitting
# into lines.
string(REPLACE ";" "@SEMICOLON@" text "${text}")
string(REPLACE "[" "@OPEN@" text "${text}")
string(REPLACE "]" "@CLOSE@" text "${text}")
string(REPLACE "\n" ";" lines "${text}")
set(code "")
set(state before)
foreach(line IN LISTS lines)
  if(state STREQUAL "before")
    if(line MATCHES "^// Example")
      set(state blank)
    endif()
  elseif(line MATCHES "^//   (.*)$")
    string(APPEND code "${CMAKE_MATCH_1}\n")
    set(state inside)
  elseif(state STREQUAL "inside")
    break()
  endif()
endforeach()
if(code STREQUAL "")
  message(FATAL_ERROR "no example found in ${HEADER}")
endif()
string(REPLACE "@SEMICOLON@" ";" code "${code}")
string(REPLACE "@OPEN@" "[" code "${code}")
string(REPLACE "@CLOSE@" "]" code "${code}")
file(WRITE ${OUTPUT}.tmp
  "// Generated from the opening comment of ${HEADER}.\n"
  "#include \"argwright/check/command.hpp\"\n"
  "#include \"argwright/check/validate.hpp\"\n\n"
  "namespace header_example {\n${code}}  // namespace header_example\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
