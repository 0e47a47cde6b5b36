# Runs `dustup check` on one broken fixture: it must fail, and its first line must be the
# fixture's expected message.
execute_process(COMMAND ${DUSTUP} --content content check ${FIXTURE}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(READ ${EXPECTED} expected)
string(STRIP "${expected}" expected)
string(REGEX MATCH "^[^\n]*" first "${out}")
if(NOT code EQUAL 1)
  message(FATAL_ERROR "dustup check ${FIXTURE} exited ${code}, not 1:\n${out}${err}")
endif()
if(NOT first STREQUAL expected)
  message(FATAL_ERROR "first problem of ${FIXTURE}:\n  ${first}\nexpected:\n  ${expected}\nall output:\n${out}")
endif()
