# Helpers shared by the tree's CMakeLists files.

# zendrel_test(NAME [POSTGRESQL] [RESOURCE_LOCK name] LIBS lib...)
# One test executable per folder of tests/: every *_test.cpp in the calling
# folder, with the shared test main (fresh Windows directory and desktop,
# headless display). Each test case runs as its own CTest test. POSTGRESQL:
# the tests need the test run's PostgreSQL server (the fixture below), whose
# state file the macro ZENDREL_POSTGRESQL_STATE names. RESOURCE_LOCK: the
# test cases share something outside their own directories (a file beside
# the program) and run one at a time.
function(zendrel_test name)
    cmake_parse_arguments(ARG "POSTGRESQL" "RESOURCE_LOCK" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE zendrel_test_main ${ARG_LIBS} GTest::gtest GTest::gmock)
    target_compile_definitions(${name} PRIVATE ZENDREL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                               ZENDREL_BINARY_DIR="${CMAKE_BINARY_DIR}")
    set(fixture)
    if(ARG_POSTGRESQL)
        target_compile_definitions(${name} PRIVATE ZENDREL_POSTGRESQL_STATE="${ZENDREL_POSTGRESQL_STATE}")
        set(fixture FIXTURES_REQUIRED postgresql)
    endif()
    if(ARG_RESOURCE_LOCK)
        list(APPEND fixture RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                         PROPERTIES ENVIRONMENT "ZENDREL_DISPLAY=headless" ${fixture})
endfunction()

# The test run's PostgreSQL server, a CTest fixture: `ctest` starts it once
# before the first test that requires it and stops it after the last, also
# when tests fail. tests/support/postgresql_server says how.
set(ZENDREL_POSTGRESQL_STATE ${CMAKE_BINARY_DIR}/postgresql/server.state)
function(zendrel_postgresql_fixture)
    set(script ${CMAKE_SOURCE_DIR}/tests/support/postgresql_server)
    add_test(NAME postgresql_server_start COMMAND ${script} start ${ZENDREL_POSTGRESQL_STATE})
    add_test(NAME postgresql_server_stop COMMAND ${script} stop ${ZENDREL_POSTGRESQL_STATE})
    set_tests_properties(postgresql_server_start PROPERTIES FIXTURES_SETUP postgresql)
    set_tests_properties(postgresql_server_stop PROPERTIES FIXTURES_CLEANUP postgresql)
endfunction()

# zendrel_sources(VAR dir...): the .cpp files of the given folders (not recursive).
function(zendrel_sources var)
    set(all)
    foreach(dir IN LISTS ARGN)
        file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
        list(APPEND all ${found})
    endforeach()
    set(${var} ${all} PARENT_SCOPE)
endfunction()

# zendrel_resources(TARGET script.rc)
# Compiles a resource script with the resource compiler into a table linked
# into TARGET (a program or library that links the layer). Headers the
# script includes are looked for beside it, then in the layer's public
# include directory; files it names (icons, bitmaps) beside it. A mistake in
# the script stops the build with its file and line.
function(zendrel_resources target script)
    get_filename_component(script_path ${script} ABSOLUTE)
    get_filename_component(script_name ${script} NAME_WE)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_${script_name}_resources.cpp)
    add_custom_command(OUTPUT ${out}
        COMMAND zendrel_rc -I ${CMAKE_SOURCE_DIR}/platform/include -d ${out}.d -o ${out} ${script_path}
        DEPENDS zendrel_rc ${script_path}
        DEPFILE ${out}.d
        COMMENT "Compiling resources ${script}"
        VERBATIM)
    target_sources(${target} PRIVATE ${out})
endfunction()

# The environment of the system's own programs when the build runs them:
# the headless display and a Windows directory of the build's own (they tell
# what went wrong on standard error, and their exit code fails the step). Each
# step also gets a desktop of its own (zendrel_step_desktop): on a shared
# desktop a second PACKSMITH sees the first one running and leaves at once,
# and parallel steps, or builds of several trees, would meet there.
set(ZENDREL_BUILD_ENV ZENDREL_DISPLAY=headless ZENDREL_WINDIR=${CMAKE_BINARY_DIR}/windir)

# The desktop directory of the build step that makes `output`.
function(zendrel_step_desktop output variable)
    set(${variable} ZENDREL_DESKTOP=${output}.desktop PARENT_SCOPE)
endfunction()

# zendrel_form(OUTPUT form.znl SOURCE form.frm)
# Compiles a form source into a form file with the form-source compiler.
# The save compiles the form's field procedures with CODEWELL, which binds
# its system library, so the step depends on both.
function(zendrel_form)
    cmake_parse_arguments(ARG "" "OUTPUT;SOURCE" "" ${ARGN})
    get_filename_component(source ${ARG_SOURCE} ABSOLUTE)
    zendrel_step_desktop(${ARG_OUTPUT} desktop)
    add_custom_command(OUTPUT ${ARG_OUTPUT}
        COMMAND ${CMAKE_COMMAND} -E env ${ZENDREL_BUILD_ENV} ${desktop} $<TARGET_FILE:formsrc> compile ${source} ${ARG_OUTPUT}
        DEPENDS formsrc codewell ferrovat ${source}
        COMMENT "Compiling form ${ARG_SOURCE}"
        VERBATIM)
endfunction()

# zendrel_script(OUTPUT module.ZNX SOURCE script.ZNS)
# Compiles a script source into its module with CODEWELL's command-line
# compile (cmake/compile_script.cmake, in a work directory beside the
# output): a compile error fails the build with the compiler's messages.
function(zendrel_script)
    cmake_parse_arguments(ARG "" "OUTPUT;SOURCE" "" ${ARGN})
    get_filename_component(source ${ARG_SOURCE} ABSOLUTE)
    zendrel_step_desktop(${ARG_OUTPUT} desktop)
    add_custom_command(OUTPUT ${ARG_OUTPUT}
        COMMAND ${CMAKE_COMMAND} -E env ${ZENDREL_BUILD_ENV} ${desktop}
                ${CMAKE_COMMAND} -DCODEWELL=$<TARGET_FILE:codewell> -DSOURCE=${source} -DOUTPUT=${ARG_OUTPUT}
                -DWORK=${ARG_OUTPUT}.work -P ${CMAKE_SOURCE_DIR}/cmake/compile_script.cmake
        DEPENDS codewell ferrovat ${source} ${CMAKE_SOURCE_DIR}/cmake/compile_script.cmake
        COMMENT "Compiling script ${ARG_SOURCE}"
        VERBATIM)
endfunction()

# zendrel_sqlite_database(TARGET OUTPUT file.db SCRIPTS a.sql b.sql...)
# Builds an SQLite database file by running the scripts in order through
# the sqlite3 tool (cmake/build_sqlite_database.cmake): a failing statement
# fails the build with its script and line, and leaves no file. TARGET, part
# of the default build, makes the file.
find_program(ZENDREL_SQLITE3 sqlite3 REQUIRED)
function(zendrel_sqlite_database target)
    cmake_parse_arguments(ARG "" "OUTPUT" "SCRIPTS" ${ARGN})
    set(scripts)
    foreach(script IN LISTS ARG_SCRIPTS)
        get_filename_component(path ${script} ABSOLUTE)
        list(APPEND scripts ${path})
    endforeach()
    list(JOIN scripts "\\;" script_list)
    add_custom_command(OUTPUT ${ARG_OUTPUT}
        COMMAND ${CMAKE_COMMAND} -DOUTPUT=${ARG_OUTPUT} -DSCRIPTS=${script_list} -DSQLITE3=${ZENDREL_SQLITE3}
                -P ${CMAKE_SOURCE_DIR}/cmake/build_sqlite_database.cmake
        DEPENDS ${scripts} ${CMAKE_SOURCE_DIR}/cmake/build_sqlite_database.cmake
        COMMENT "Building the database ${ARG_OUTPUT}"
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${ARG_OUTPUT})
endfunction()

# zendrel_run_file(TARGET DIRECTORY dir FILES main.znl other...)
# Packs the files (the main form file first) with PACKSMITH into
# dir/MAIN.ZNR. The files are copied into dir, and the list file dir/MAIN.LST
# names them without a path, so that no line grows past the 79 characters a
# list line holds. TARGET builds the run file.
function(zendrel_run_file target)
    cmake_parse_arguments(ARG "" "DIRECTORY" "FILES" ${ARGN})
    list(GET ARG_FILES 0 main)
    get_filename_component(base ${main} NAME_WE)
    set(names)
    set(copies)
    foreach(file IN LISTS ARG_FILES)
        get_filename_component(path ${file} ABSOLUTE)
        get_filename_component(name ${file} NAME)
        list(APPEND names ${name})
        if(NOT path STREQUAL "${ARG_DIRECTORY}/${name}")
            add_custom_command(OUTPUT ${ARG_DIRECTORY}/${name}
                COMMAND ${CMAKE_COMMAND} -E copy ${path} ${ARG_DIRECTORY}/${name}
                DEPENDS ${path}
                VERBATIM)
        endif()
        list(APPEND copies ${ARG_DIRECTORY}/${name})
    endforeach()
    list(JOIN names "\n" text)
    set(list_file ${ARG_DIRECTORY}/${base}.LST)
    file(GENERATE OUTPUT ${list_file} CONTENT "${text}" NEWLINE_STYLE CRLF)
    zendrel_step_desktop(${ARG_DIRECTORY}/${base}.ZNR desktop)
    add_custom_command(OUTPUT ${ARG_DIRECTORY}/${base}.ZNR
        COMMAND ${CMAKE_COMMAND} -E env ${ZENDREL_BUILD_ENV} ${desktop} $<TARGET_FILE:packsmith> ${base}.LST
        WORKING_DIRECTORY ${ARG_DIRECTORY}
        DEPENDS packsmith ${copies} ${list_file}
        COMMENT "Packing ${base}.ZNR"
        VERBATIM)
    add_custom_target(${target} DEPENDS ${ARG_DIRECTORY}/${base}.ZNR)
endfunction()

# zendrel_check_run_file(TARGET PROGRAM querypad|formlink RUN_FILE file.ZNR
#                        DEPENDS run-file-target)
# Holds the forms of the packed run file against what the program's native
# handlers need of them (tools/formcheck) right after it is packed: a
# finding fails the build, naming the form, the object and the rule. The
# same check runs as a test.
function(zendrel_check_run_file target)
    cmake_parse_arguments(ARG "" "PROGRAM;RUN_FILE;DEPENDS" "" ${ARGN})
    set(stamp ${ARG_RUN_FILE}.checked)
    add_custom_command(OUTPUT ${stamp}
        COMMAND $<TARGET_FILE:formcheck> ${ARG_PROGRAM} ${ARG_RUN_FILE}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS formcheck ${ARG_RUN_FILE} ${ARG_DEPENDS}
        COMMENT "Checking the forms of ${ARG_RUN_FILE}"
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${stamp})
    if(ZENDREL_TESTS)
        add_test(NAME ${target} COMMAND $<TARGET_FILE:formcheck> ${ARG_PROGRAM} ${ARG_RUN_FILE})
    endif()
endfunction()
