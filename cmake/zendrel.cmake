# Helpers shared by the tree's CMakeLists files.

# zendrel_test(NAME LIBS lib...)
# One test executable per folder of tests/: every *_test.cpp in the calling
# folder, with the shared test main (fresh Windows directory and desktop,
# headless display). Each test case runs as its own CTest test.
function(zendrel_test name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE zendrel_test_main ${ARG_LIBS} GTest::gtest GTest::gmock)
    target_compile_definitions(${name} PRIVATE ZENDREL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                               ZENDREL_BINARY_DIR="${CMAKE_BINARY_DIR}")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                         PROPERTIES ENVIRONMENT "ZENDREL_DISPLAY=headless")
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
