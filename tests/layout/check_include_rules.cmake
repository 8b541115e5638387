# The include rules of the tree below ROOT (cmake -DROOT=<dir> -P this file):
#   1. nothing in platform/ includes a header of runtime/ (a subsystem's
#      header, or one of the shared records in runtime/include);
#   2. a runtime subsystem (forms, shell, controls, script, data) is included
#      from the other subsystems, the programs and the tools only through its
#      one face: forms/forms.h, shell/shell.h, controls/controls.h,
#      script/script.h, data/data_access.h;
#   3. forms is the layer the others build on: it includes no other
#      subsystem at all.
# Tests and benchmarks may include the pieces they test. Every breach is
# listed as "<file>: includes "<header>" (<rule>)"; any breach fails.
if(NOT ROOT)
    message(FATAL_ERROR "give the tree to check: -DROOT=<dir>")
endif()

set(subsystems forms shell controls script data)
set(face_forms forms.h)
set(face_shell shell.h)
set(face_controls controls.h)
set(face_script script.h)
set(face_data data_access.h)
set(outside_folders querypad formlink codewell packsmith phrasekit tools common)

set(breaches)

# The quoted includes of a file, one header path each.
function(quoted_includes file out)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    set(headers)
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
        list(APPEND headers ${header})
    endforeach()
    set(${out} ${headers} PARENT_SCOPE)
endfunction()

# The subsystem a header path names ("shell/form_window.h" -> shell), or
# empty.
function(subsystem_of header out)
    set(found "")
    foreach(subsystem IN LISTS subsystems)
        if(header MATCHES "^${subsystem}/" AND EXISTS ${ROOT}/runtime/${header})
            set(found ${subsystem})
        endif()
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

function(sources_below dir out)
    file(GLOB_RECURSE found LIST_DIRECTORIES false ${ROOT}/${dir}/*.h ${ROOT}/${dir}/*.cpp)
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# Rule 1.
sources_below(platform platform_files)
foreach(file IN LISTS platform_files)
    file(RELATIVE_PATH shown ${ROOT} ${file})
    get_filename_component(own_dir ${file} DIRECTORY)
    quoted_includes(${file} headers)
    foreach(header IN LISTS headers)
        subsystem_of(${header} subsystem)
        set(is_shared_record FALSE)
        if(EXISTS ${ROOT}/runtime/include/${header} AND NOT EXISTS ${ROOT}/platform/include/${header}
           AND NOT EXISTS ${own_dir}/${header})
            set(is_shared_record TRUE)
        endif()
        if(subsystem OR is_shared_record)
            list(APPEND breaches "${shown}: includes \"${header}\" (the layer includes nothing of runtime/)")
        endif()
    endforeach()
endforeach()

# Rules 2 and 3.
set(including_files)
foreach(subsystem IN LISTS subsystems)
    sources_below(runtime/${subsystem} found)
    list(APPEND including_files ${found})
endforeach()
foreach(folder IN LISTS outside_folders)
    if(IS_DIRECTORY ${ROOT}/${folder})
        sources_below(${folder} found)
        list(APPEND including_files ${found})
    endif()
endforeach()
foreach(file IN LISTS including_files)
    file(RELATIVE_PATH shown ${ROOT} ${file})
    set(own "")
    if(shown MATCHES "^runtime/([a-z]+)/")
        set(own ${CMAKE_MATCH_1})
    endif()
    quoted_includes(${file} headers)
    foreach(header IN LISTS headers)
        subsystem_of(${header} subsystem)
        if(NOT subsystem OR subsystem STREQUAL own)
            continue()
        endif()
        if(own STREQUAL "forms")
            list(APPEND breaches "${shown}: includes \"${header}\" (forms includes no other subsystem)")
        elseif(NOT header STREQUAL "${subsystem}/${face_${subsystem}}")
            list(APPEND breaches
                 "${shown}: includes \"${header}\" (${subsystem} is included through ${subsystem}/${face_${subsystem}})")
        endif()
    endforeach()
endforeach()

list(LENGTH breaches count)
if(count GREATER 0)
    foreach(breach IN LISTS breaches)
        message("${breach}")
    endforeach()
    message(FATAL_ERROR "${count} include rule breaches")
endif()
message(STATUS "the include rules hold")
