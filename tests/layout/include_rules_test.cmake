# The include check on a small tree that breaks each rule (FIXTURE, see
# tests/fixtures/include_rules): it fails and names exactly the breaches,
# and leaves alone what the rules allow (a subsystem's own headers, the
# faces of others, the shared records from inside runtime/).
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURE} -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
set(expected
    "platform/user/window.cpp: includes \"form_record.h\" (the layer includes nothing of runtime/)"
    "runtime/forms/model.cpp: includes \"shell/shell.h\" (forms includes no other subsystem)"
    "runtime/script/builtins.cpp: includes \"shell/form_window.h\" (shell is included through shell/shell.h)"
    "querypad/main.cpp: includes \"shell/form_window.h\" (shell is included through shell/shell.h)"
    "4 include rule breaches")
if(result EQUAL 0)
    message(FATAL_ERROR "the check passed a tree that breaks the rules:\n${output}${errors}")
endif()
foreach(line IN LISTS expected)
    string(FIND "${errors}" "${line}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the check did not report: ${line}\nit said:\n${errors}")
    endif()
endforeach()
