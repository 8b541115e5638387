# The build's script step (cmake/compile_script.cmake, with CODEWELL given
# as CODEWELL) in the directory WORK: a script that does not compile fails
# the step, which names the script and shows the compiler's message and
# writes no module; a script that compiles gives its module.
set(ENV{ZENDREL_DISPLAY} headless)
set(ENV{ZENDREL_WINDIR} ${WORK}/windir)
set(ENV{ZENDREL_DESKTOP} ${WORK}/desktop)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/BROKEN.ZNS "DECLARE SUB Main()\r\nSUB Main()\r\n x = NoSuch(1)\r\nEND SUB\r\n")
file(WRITE ${WORK}/FINE.ZNS "DECLARE SUB Main()\r\nSUB Main()\r\n x = 1\r\nEND SUB\r\n")
foreach(name BROKEN FINE)
    execute_process(COMMAND ${CMAKE_COMMAND} -DCODEWELL=${CODEWELL} -DSOURCE=${WORK}/${name}.ZNS
                            -DOUTPUT=${WORK}/modules/${name}.ZNX -DWORK=${WORK}/${name}.work -P ${STEP}
                    RESULT_VARIABLE result_${name} OUTPUT_VARIABLE output ERROR_VARIABLE errors_${name})
endforeach()
if(result_BROKEN EQUAL 0 OR EXISTS ${WORK}/modules/BROKEN.ZNX)
    message(FATAL_ERROR "a script that does not compile passed the step:\n${errors_BROKEN}")
endif()
# (CMake wraps the message at blanks: the parts hold none.)
foreach(part "BROKEN.ZNS:" "NOSUCH")
    string(FIND "${errors_BROKEN}" "${part}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the failed step does not say \"${part}\"; it said:\n${errors_BROKEN}")
    endif()
endforeach()
if(NOT result_FINE EQUAL 0 OR NOT EXISTS ${WORK}/modules/FINE.ZNX)
    message(FATAL_ERROR "a script that compiles gave no module:\n${errors_FINE}")
endif()
