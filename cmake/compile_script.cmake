# Compiles a script source into its module with CODEWELL's command-line
# compile, in a work directory of its own.
#   cmake -DCODEWELL=codewell -DSOURCE=NAME.ZNS -DOUTPUT=NAME.ZNX -DWORK=dir -P compile_script.cmake
# The compiler's exit status is not what tells a failed compile: the step
# judges by what the compile leaves, the module it writes and the messages
# it writes instead (the trace file "Codewell.trc", or the error file
# "Bas$$$.tmp" when the trace was not written). A failed compile fails the
# step with the compiler's messages and leaves no OUTPUT.
if(NOT CODEWELL OR NOT SOURCE OR NOT OUTPUT OR NOT WORK)
    message(FATAL_ERROR "compile_script: CODEWELL, SOURCE, OUTPUT and WORK are needed")
endif()
get_filename_component(name "${SOURCE}" NAME)
get_filename_component(base "${SOURCE}" NAME_WE)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(REMOVE "${OUTPUT}")
configure_file("${SOURCE}" "${WORK}/${name}" COPYONLY)
execute_process(COMMAND "${CODEWELL}" "${name}" /C
    WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
foreach(messages Codewell.trc Bas$$$.tmp)
    if(EXISTS "${WORK}/${messages}")
        file(READ "${WORK}/${messages}" text)
        string(REPLACE "\r" "" text "${text}")
        message(FATAL_ERROR "${SOURCE}: the script does not compile:\n${text}")
    endif()
endforeach()
if(NOT EXISTS "${WORK}/${base}.ZNX")
    message(FATAL_ERROR "${SOURCE}: the compiler wrote no module (status ${status})\n${output}${errors}")
endif()
get_filename_component(output_dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${output_dir}")
file(COPY_FILE "${WORK}/${base}.ZNX" "${OUTPUT}")
